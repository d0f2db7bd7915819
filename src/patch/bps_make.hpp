#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// A BPS patch that turns source into target, with the metadata (may be empty). Where target
// repeats source at the same place, elsewhere in source or its own earlier bytes, the patch
// says so instead of holding the bytes, so that it stays close to the size of what changed.
// Refused only when a file is larger than kLargestPatchedFile.
PatchResult<std::vector<std::uint8_t>> make_bps_patch(std::span<const std::uint8_t> source,
                                                      std::span<const std::uint8_t> target,
                                                      std::string_view metadata = {});

}  // namespace tessaloon::patch
