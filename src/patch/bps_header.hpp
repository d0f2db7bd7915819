#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// What a BPS patch says before and after its actions.
struct BpsHeader {
    std::size_t source_size = 0;
    std::size_t target_size = 0;
    std::span<const std::uint8_t> metadata;
    std::size_t actions_start = 0;  // the byte of the patch where the first action starts
    std::size_t actions_end = 0;    // where the checksums start
    std::uint32_t source_crc = 0;
    std::uint32_t target_crc = 0;
    std::uint32_t patch_crc = 0;  // as recorded; of every byte before it
};

// The header and footer of a BPS patch, or the fault that stops reading them. Sizes above
// kLargestPatchedFile are refused as too large.
PatchResult<BpsHeader> read_bps_header(std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
