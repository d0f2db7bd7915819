/*
 * Reads a patch's fixed parts into a BpsHeader: the sizes and the metadata from the front, the
 * checksums from the back. What lies between is left undecoded as the range from actions_start to
 * actions_end, which walk_bps_actions relies on being inside the patch. The checksums are read
 * here but not compared; apply_bps_patch does that.
 */
#include "patch/bps_header.hpp"

#include <optional>
#include <utility>

#include "patch/bps_layout.hpp"
#include "patch/bps_number.hpp"
#include "patch/fault_text.hpp"

namespace tessaloon::patch {

namespace {

// Needs four bytes. 78 56 34 12 gives 0x12345678; widening each byte before its shift keeps the
// top one out of a signed int's sign bit.
std::uint32_t read_le32(std::span<const std::uint8_t> bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// Reads one of the header's sizes, which must be a number that ends before the checksums.
PatchResult<std::size_t> read_size(std::span<const std::uint8_t> head, std::size_t& position, const char* what) {
    // read_bps_number moves position on, so the number's first byte is kept for the fault.
    const std::size_t start = position;
    const auto value = read_bps_number(head, position);
    if (!value) {
        if (position >= head.size()) return malformed_at(start, formatted("the %s runs into the checksums", what));
        return malformed_at(start, formatted("the %s is too large for a number", what));
    }
    if (*value > kLargestPatchedFile) {
        return fault(FaultKind::too_large,
                     formatted("The patch's %s, %s bytes, is larger than the %s bytes this editor patches.", what,
                               with_thousands(*value).c_str(), with_thousands(kLargestPatchedFile).c_str()),
                     start);
    }
    return static_cast<std::size_t>(*value);
}

}  // namespace

PatchResult<BpsHeader> read_bps_header(std::span<const std::uint8_t> patch) {
    if (!is_bps_patch(patch))
        return fault(FaultKind::not_a_patch, "This is not a BPS patch: it does not start with BPS1.");
    // At least 4 + 3 + 12 = 19 bytes, so taking off the footer below cannot wrap.
    if (patch.size() < kSmallestBpsPatch) {
        return malformed_at(patch.size(),
                            formatted("the patch ends: it is cut short, a BPS patch has at least %s bytes",
                                      with_thousands(kSmallestBpsPatch).c_str()));
    }
    BpsHeader header;
    header.actions_end = patch.size() - kBpsFooterSize;
    const auto head = patch.first(header.actions_end);
    std::size_t position = kBpsMagic.size();

    // Keeps the first fault: once it is set, later calls return 0 without reading, so a single
    // test after the last size is enough.
    std::optional<PatchFault> failure;
    const auto next_size = [&](const char* what) -> std::size_t {
        if (failure) return 0;
        auto size = read_size(head, position, what);
        if (!size) {
            failure = size.error();
            return 0;
        }
        return *size;
    };
    header.source_size = next_size("source size");
    header.target_size = next_size("target size");
    const std::size_t metadata_start = position;
    const std::size_t metadata_size = next_size("metadata size");
    if (failure) return Failure{*failure};
    if (metadata_size > head.size() - position) {
        return malformed_at(metadata_start, formatted("%s bytes of metadata run into the checksums",
                                                      with_thousands(metadata_size).c_str()));
    }
    // A view into the patch, so it must not be used after the patch's bytes are gone.
    header.metadata = head.subspan(position, metadata_size);
    header.actions_start = position + metadata_size;

    const auto footer = patch.subspan(header.actions_end);
    header.source_crc = read_le32(footer.subspan(0));
    header.target_crc = read_le32(footer.subspan(kBpsChecksumSize));
    header.patch_crc = read_le32(footer.subspan(2 * kBpsChecksumSize));
    return header;
}

}  // namespace tessaloon::patch
