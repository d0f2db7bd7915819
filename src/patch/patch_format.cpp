/*
 * Tells the patch format from leading bytes or from a file name's extension, and gives each format
 * its display name. Both lookups return nullopt when neither format matches.
 */
#include "patch/patch_format.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "patch/bps_layout.hpp"
#include "patch/ips_layout.hpp"

namespace tessaloon::patch {

const char* format_name(PatchFormat format) { return format == PatchFormat::bps ? "BPS" : "IPS"; }

std::optional<PatchFormat> format_of(std::span<const std::uint8_t> patch) {
    if (is_bps_patch(patch)) return PatchFormat::bps;
    if (is_ips_patch(patch)) return PatchFormat::ips;
    return std::nullopt;
}

std::optional<PatchFormat> format_for_file_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension(name.substr(dot + 1));
    // Lowercasing a copy makes "X.IPS" match "ips"; the unsigned char parameter keeps bytes above
    // 127 from reaching std::tolower as negative values.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "bps") return PatchFormat::bps;
    if (extension == "ips") return PatchFormat::ips;
    return std::nullopt;
}

}  // namespace tessaloon::patch
