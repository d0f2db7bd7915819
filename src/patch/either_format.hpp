#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "patch/changed_bytes.hpp"
#include "patch/patch_fault.hpp"
#include "patch/patch_format.hpp"

namespace tessaloon::patch {

// Both formats behind one call each, for the editor and the companion.

PatchResult<std::vector<std::uint8_t>> make_patch(PatchFormat format, std::span<const std::uint8_t> source,
                                                  std::span<const std::uint8_t> target);

// Applies a patch of either format, told apart by its first bytes.
PatchedImage apply_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

// Applies a patch to an image that has a copier header: when a BPS patch was made for the image
// without it, the header is left out for the patch and put back in front of the result.
PatchedImage apply_patch_to_headered_image(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
