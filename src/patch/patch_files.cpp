/*
 * Dispatches work to the BPS or IPS code, choosing by a patch's leading bytes when applying and by
 * the caller's format when making. Applying returns a PatchedImage holding either bytes or a
 * fault, and the headered variant runs the plain one up to twice, depending on the first fault. No
 * state is kept between calls.
 */
#include "patch/patch_files.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "patch/bps_apply.hpp"
#include "patch/bps_layout.hpp"
#include "patch/bps_make.hpp"
#include "patch/fault_text.hpp"
#include "patch/ips_apply.hpp"
#include "patch/ips_layout.hpp"
#include "patch/ips_make.hpp"

namespace tessaloon::patch {

std::optional<PatchFormat> format_of(std::span<const std::uint8_t> patch) {
    if (is_bps_patch(patch)) return PatchFormat::bps;
    if (is_ips_patch(patch)) return PatchFormat::ips;
    return std::nullopt;
}

std::optional<PatchFormat> format_for_file_name(std::string_view name) {
    // Only the text after the last dot counts: "a.ips.BPS" gives "bps", and a name ending in a dot
    // gives an empty extension that matches neither format.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension(name.substr(dot + 1));
    // std::tolower is undefined for negative values, so each char is passed as unsigned char.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "bps") return PatchFormat::bps;
    if (extension == "ips") return PatchFormat::ips;
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, PatchFault> make_patch(PatchFormat format, std::span<const std::uint8_t> source,
                                                               std::span<const std::uint8_t> target) {
    return format == PatchFormat::bps ? make_bps_patch(source, target) : make_ips_patch(source, target);
}

PatchedImage apply_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    const auto format = format_of(patch);
    if (!format) return {.bytes = {}, .fault = neither_format()};
    return *format == PatchFormat::bps ? apply_bps_patch(source, patch) : apply_ips_patch(source, patch);
}

PatchedImage apply_patch_to_headered_image(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    PatchedImage patched = apply_patch(source, patch);
    // Only a fault reporting a header on the source earns a second try; success or any other fault
    // is final.
    if (patched.applied() || patched.fault->header != HeaderDifference::source_has_header) return patched;
    PatchedImage behind_header = apply_patch(source.subspan(kCopierHeaderSize), patch);
    // If the retry fails too, the caller gets its fault, not the first one.
    if (!behind_header.applied()) return behind_header;
    behind_header.bytes.insert(behind_header.bytes.begin(), source.begin(),
                               source.begin() + std::ptrdiff_t(kCopierHeaderSize));
    return behind_header;
}

std::size_t changed_byte_count(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target) {
    const std::size_t common = std::min(source.size(), target.size());
    // Sizes 10 and 12 start the count at 2; three differing bytes among the first 10 make it 5.
    std::size_t changed = std::max(source.size(), target.size()) - common;
    for (std::size_t i = 0; i < common; ++i) changed += source[i] != target[i];
    return changed;
}

}  // namespace tessaloon::patch
