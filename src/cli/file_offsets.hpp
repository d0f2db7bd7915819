#pragma once

#include <cstdint>
#include <optional>

#include "rom/address.hpp"
#include "rom/rom_image.hpp"

namespace tessaloon::cli {

// Where a game address lies in a file that holds the image in the given form: behind the
// copier header, or right at the start of a headerless file. Nothing for an address outside
// the image.
std::optional<std::uint32_t> file_offset_of(rom::HiromAddress address, rom::ImageForm form);

}  // namespace tessaloon::cli
