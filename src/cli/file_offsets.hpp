#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rom/address.hpp"
#include "rom/rom_image.hpp"

namespace tessaloon::cli {

// Where a game address lies in a file that holds the image in the given form: behind the
// copier header, or right at the start of a headerless file. Nothing for an address outside
// the image.
std::optional<std::uint32_t> file_offset_of(rom::HiromAddress address, rom::ImageForm form);

// "0x038919": an address or a file offset as the reports show it, in six hexadecimal digits.
std::string hex_text(std::uint32_t value);

}  // namespace tessaloon::cli
