// Patches of either format from anywhere: reading, describing and applying them must stay
// inside the patch, the source and the result, a refusal must say why, and whatever a patch
// makes must come back from a patch the editor writes for the same two images.
//
// Each input is [flags] [source length] [source bytes] [patch bytes]. With flag bit 0 set the
// harness first writes the source's checksum and the patch's own into a BPS patch, so that
// the fuzzer reaches the actions' execution rather than stopping at the checksums.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "patch/bps_apply.hpp"
#include "patch/bps_layout.hpp"
#include "patch/checksum.hpp"
#include "patch/either_format.hpp"
#include "patch/ips_apply.hpp"
#include "patch/patch_info.hpp"

namespace {

using namespace tessaloon::patch;

constexpr std::uint8_t kFixChecksums = 0x01;

void put_le32(std::span<std::uint8_t> at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void fix_bps_checksums(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& patch) {
    if (!is_bps_patch(patch) || patch.size() < kSmallestBpsPatch) return;
    const auto footer = std::span(patch).last(kBpsFooterSize);
    put_le32(footer.first(kBpsChecksumSize), crc32_of(source));
    put_le32(footer.last(kBpsChecksumSize), crc32_of(std::span(patch).first(patch.size() - kBpsChecksumSize)));
}

void check_refusal_or_result(const PatchedImage& patched) {
    if (patched.has_value()) return;
    if (patched.error().message.empty()) std::abort();
}

// What a patch made is made again by the editor's own patch of that format.
void check_made_again(PatchFormat format, std::span<const std::uint8_t> source, const PatchedImage& patched) {
    if (!patched.has_value()) return;
    const auto made = make_patch(format, source, *patched);
    if (!made.has_value()) return;
    const PatchedImage again = apply_patch(source, made.value());
    if (!again.has_value() || *again != *patched) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::size_t source_size = std::min<std::size_t>(data[1], size - 2);
    const std::span<const std::uint8_t> source(data + 2, source_size);
    std::vector<std::uint8_t> patch(data + 2 + source_size, data + size);
    if ((flags & kFixChecksums) != 0) fix_bps_checksums(source, patch);

    const auto summary = summarize_patch(patch);
    if (!summary && summary.error().message.empty()) std::abort();

    const PatchedImage bps = apply_bps_patch(source, patch);
    check_refusal_or_result(bps);
    const PatchedImage ips = apply_ips_patch(source, patch);
    check_refusal_or_result(ips);
    // A patch that applies is one that describes.
    if ((bps.has_value() || ips.has_value()) && !summary.has_value()) std::abort();

    // Writing a patch costs its match tables; keep it to results small enough to stay quick.
    constexpr std::size_t kLargestRemade = 1 << 16;
    if (bps.has_value() && bps->size() <= kLargestRemade) check_made_again(PatchFormat::bps, source, bps);
    if (ips.has_value() && ips->size() <= kLargestRemade) check_made_again(PatchFormat::ips, source, ips);
    return 0;
}
