/*
 * Picks the BPS or IPS code by the requested format when making a patch, and by the patch's own
 * bytes when applying one. For an image with a copier header the first attempt uses the whole
 * image, and the refusal decides whether a second runs on the bytes behind the header.
 */
#include "patch/either_format.hpp"

#include "patch/bps_apply.hpp"
#include "patch/bps_make.hpp"
#include "patch/fault_text.hpp"
#include "patch/ips_apply.hpp"
#include "patch/ips_make.hpp"

namespace tessaloon::patch {

PatchResult<std::vector<std::uint8_t>> make_patch(PatchFormat format, std::span<const std::uint8_t> source,
                                                  std::span<const std::uint8_t> target) {
    return format == PatchFormat::bps ? make_bps_patch(source, target) : make_ips_patch(source, target);
}

PatchedImage apply_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    const auto format = format_of(patch);
    if (!format) return neither_format();
    return *format == PatchFormat::bps ? apply_bps_patch(source, patch) : apply_ips_patch(source, patch);
}

PatchedImage apply_patch_to_headered_image(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    PatchedImage patched = apply_patch(source, patch);
    // The IPS code leaves `header` at none in its faults, so only a BPS refusal can lead to the
    // second attempt.
    if (patched || patched.error().header != HeaderDifference::source_has_header) return patched;
    PatchedImage behind_header = apply_patch(source.subspan(kCopierHeaderSize), patch);
    if (!behind_header) return behind_header;
    // The header is taken from source itself, so its bytes come back unchanged instead of blank.
    behind_header->insert(behind_header->begin(), source.begin(), source.begin() + std::ptrdiff_t(kCopierHeaderSize));
    return behind_header;
}

}  // namespace tessaloon::patch
