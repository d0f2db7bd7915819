#pragma once

#include <filesystem>
#include <optional>

#include "exchange/palette_file.hpp"

namespace tessaloon::cli {

struct PaletteInput {
    exchange::ColourList colours;
    exchange::PaletteFormat format = exchange::PaletteFormat::raw;
};

// Reads a palette file a command was given. A file named .gpl, or one that starts with
// "GIMP Palette", is read as a GIMP palette whatever follows, so that one that is not valid
// says why instead of being taken for raw colours. A file that cannot be read or is refused is
// reported, and gives nothing; the exit status is then `status`.
std::optional<PaletteInput> read_palette_input(const std::filesystem::path& path, int& status);

}  // namespace tessaloon::cli
