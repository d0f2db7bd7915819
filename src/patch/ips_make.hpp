#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// An IPS patch that turns source into target: a record for each stretch of changed bytes
// (short unchanged gaps are carried along), runs of one value as run records, every byte past
// the source's end written, and the truncation size when target is shorter. Refused when the
// target is larger than IPS's 24-bit offsets reach.
PatchResult<std::vector<std::uint8_t>> make_ips_patch(std::span<const std::uint8_t> source,
                                                      std::span<const std::uint8_t> target);

}  // namespace tessaloon::patch
