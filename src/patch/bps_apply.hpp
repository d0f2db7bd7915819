#pragma once

#include <cstdint>
#include <span>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// Applies a BPS patch to source. Everything is checked before the result is handed back: the
// patch's structure, its own checksum, the source's size and checksum, and the checksum of
// what the actions made.
PatchedImage apply_bps_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
