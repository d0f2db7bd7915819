/*
 * Describes a patch without needing the image it applies to. The leading bytes select a
 * summarizer, which has the format's reader parse the patch and then gathers totals from the
 * result. For BPS those come from the header and a walk over the actions, for IPS from a loop over
 * the records. A reader's failure is passed on unchanged, and bytes of neither format give a
 * fault.
 */
#include "patch/patch_info.hpp"

#include <algorithm>

#include "patch/bps_actions.hpp"
#include "patch/bps_header.hpp"
#include "patch/bps_layout.hpp"
#include "patch/checksum.hpp"
#include "patch/fault_text.hpp"
#include "patch/ips_layout.hpp"
#include "patch/ips_records.hpp"

namespace tessaloon::patch {

namespace {

// Visitor for walk_bps_actions that ignores each action's arguments and only tallies its kind. The
// counts pointer is borrowed, and BpsAction values index it directly, so they must stay within the
// array's four slots.
struct ActionCounter {
    std::size_t* counts;

    void source_read(std::size_t, std::size_t) { ++counts[int(BpsAction::source_read)]; }
    void target_read(std::size_t, std::span<const std::uint8_t>) { ++counts[int(BpsAction::target_read)]; }
    void source_copy(std::size_t, std::size_t, std::size_t) { ++counts[int(BpsAction::source_copy)]; }
    void target_copy(std::size_t, std::size_t, std::size_t) { ++counts[int(BpsAction::target_copy)]; }
};

PatchResult<PatchSummary> summarize_bps(std::span<const std::uint8_t> patch) {
    auto read = read_bps_header(patch);
    if (!read) return Failure{read.error()};
    const BpsHeader& header = *read;
    // The computed checksum leaves out the last kBpsChecksumSize bytes. It is stored beside the
    // recorded one without comparing them here, so the caller can show a mismatch.
    BpsSummary summary{.source_size = header.source_size,
                       .target_size = header.target_size,
                       .source_crc = header.source_crc,
                       .target_crc = header.target_crc,
                       .patch_crc = header.patch_crc,
                       .computed_patch_crc = crc32_of(patch.first(patch.size() - kBpsChecksumSize)),
                       .metadata = std::string(header.metadata.begin(), header.metadata.end())};
    ActionCounter counter{summary.actions};
    // The walk fills summary.actions through the counter, so it must finish before the summary is
    // copied into the result.
    if (auto checked = walk_bps_actions(patch, header, counter); !checked) return Failure{checked.error()};
    return PatchSummary{.format = PatchFormat::bps, .patch_size = patch.size(), .details = summary};
}

PatchResult<PatchSummary> summarize_ips(std::span<const std::uint8_t> patch) {
    auto read = read_ips_patch(patch);
    if (!read) return Failure{read.error()};
    const IpsPatch& records = *read;
    IpsSummary summary{.records = records.records.size(), .truncated_size = records.truncated_size};
    for (const IpsRecord& record : records.records) {
        // Zero bytes written marks the first record, whose offset replaces the default 0 that
        // would otherwise win every minimum. This must therefore run before bytes_written grows.
        // Records at 512 (4 bytes) and 256 (2 bytes) give first_offset 256, end_offset 516 and
        // bytes_written 6.
        summary.first_offset =
            summary.bytes_written == 0 ? record.offset : std::min(summary.first_offset, record.offset);
        summary.end_offset = std::max(summary.end_offset, record.end());
        summary.bytes_written += record.length();
        if (record.is_run()) ++summary.run_records;
    }
    return PatchSummary{.format = PatchFormat::ips, .patch_size = patch.size(), .details = summary};
}

}  // namespace

PatchResult<PatchSummary> summarize_patch(std::span<const std::uint8_t> patch) {
    if (is_bps_patch(patch)) return summarize_bps(patch);
    if (is_ips_patch(patch)) return summarize_ips(patch);
    return neither_format();
}

}  // namespace tessaloon::patch
