#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "io/file_read.hpp"
#include "rom/rom_image.hpp"

namespace tessaloon::workspace {

// The image read stops one byte past the capacity: that byte only tells that the file is
// longer, and a longer file contributes its first kRomImageSize bytes.
struct ImageRead {
    std::uint32_t bytes_read = 0;  // at most kRomImageSize
    bool longer = false;
    rom::ImageForm form = rom::ImageForm::with_header;
};

// Fills image from the file: its first kRomImageSize bytes, zero after the last byte read, and
// the expansion of a file of exactly kThreeMegabyteImageSize bytes. A file of exactly
// kHeaderlessImageSize or kHeaderlessThreeMegabyteImageSize bytes is read as if a header of
// zeros preceded it, and its form says so. Only a regular file is read. On failure image holds whatever part was read,
// so callers read into storage they can throw away.
Result<ImageRead> read_image_file(const std::filesystem::path& path, rom::RomImage& image);

// The same from a file's bytes already in memory.
Result<ImageRead> read_image_bytes(std::span<const std::uint8_t> file, rom::RomImage& image);

// The file's length is one of the four an image can have, with or without its header.
bool is_image_length(std::uint32_t bytes_read, bool longer);

// The form a file of this length is read in: without a header only at the two headerless
// image lengths.
rom::ImageForm image_form_of_length(std::uintmax_t length);

}  // namespace tessaloon::workspace
