#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaloon::testing {

// A screenshot as the X window dump format stores it, turned into 0x00RRGGBB pixels.
struct XwdImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major from the top row down

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Reads a true-colour ZPixmap dump of 24 or 32 bits per pixel; anything else is refused with
// a reason in `error`.
std::optional<XwdImage> read_xwd(const std::filesystem::path& path, std::string& error);

}  // namespace tessaloon::testing
