#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "patch/patch_fault.hpp"
#include "patch/patch_format.hpp"

namespace tessaloon::patch {

struct BpsSummary {
    std::size_t source_size = 0;
    std::size_t target_size = 0;
    std::uint32_t source_crc = 0;
    std::uint32_t target_crc = 0;
    std::uint32_t patch_crc = 0;           // as recorded
    std::uint32_t computed_patch_crc = 0;  // of the patch's bytes
    std::string metadata;
    std::size_t actions[4] = {};  // by BpsAction
};

struct IpsSummary {
    std::size_t records = 0;
    std::size_t run_records = 0;
    std::size_t bytes_written = 0;  // counted over all records, overlaps included
    std::size_t first_offset = 0;   // of the lowest byte written; 0 without records
    std::size_t end_offset = 0;     // after the highest byte written
    std::optional<std::size_t> truncated_size;
};

struct PatchSummary {
    PatchFormat format = PatchFormat::bps;
    std::size_t patch_size = 0;
    std::variant<BpsSummary, IpsSummary> details;
};

// What a patch holds, read and checked as applying would check it without an image; a damaged
// BPS patch (a checksum that does not match) is still described.
PatchResult<PatchSummary> summarize_patch(std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
