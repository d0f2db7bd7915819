/*
 * Converts game addresses to offsets in a file and formats numbers for the reports.
 */
#include "cli/file_offsets.hpp"

#include <cstdio>

namespace tessaloon::cli {

std::optional<std::uint32_t> file_offset_of(rom::HiromAddress address, rom::ImageForm form) {
    const rom::FileOffset in_image = rom::to_file_offset(address);
    const std::uint32_t header = form == rom::ImageForm::with_header ? 0 : rom::kCopierHeaderSize;
    // Image offsets count the copier header, so a headerless file's offsets are lower by its size;
    // the comparison keeps the unsigned subtraction from wrapping round.
    if (!rom::RomImage::contains(in_image, 1) || in_image.value < header) return std::nullopt;
    return in_image.value - header;
}

std::string hex_text(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

}  // namespace tessaloon::cli
