#pragma once

#include <cstdint>
#include <span>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// Applies an IPS patch to source. The patch is read whole and checked before anything is made:
// records may write past the source's end (the gap reads as zero), and a truncation size may
// only cut the result, never lengthen it. IPS records no checksums, so a wrong source cannot
// be told from the right one.
PatchedImage apply_ips_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
