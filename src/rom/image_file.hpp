#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "rom/rom_image.hpp"

namespace tessaloon::rom {

struct ImageReadResult {
    bool read = false;
    int system_error = 0;  // errno when the file could not be opened or read
    std::uint32_t bytes_read = 0;
};

// Fills image from the file: its first kRomImageSize bytes, zero after the last byte read, and
// the expansion of a file of exactly kThreeMegabyteImageSize bytes. On failure image holds
// whatever part was read, so callers read into storage they can throw away.
ImageReadResult read_image_file(const std::filesystem::path& path, RomImage& image);

// Fills image from a file's bytes already in memory, as read_image_file fills it from the file.
void fill_image_from_bytes(std::span<const std::uint8_t> file, RomImage& image);

}  // namespace tessaloon::rom
