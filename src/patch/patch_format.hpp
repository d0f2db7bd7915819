#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tessaloon::patch {

enum class PatchFormat { bps, ips };

// "BPS" or "IPS".
const char* format_name(PatchFormat format);

// The format a patch's first bytes name, if any.
std::optional<PatchFormat> format_of(std::span<const std::uint8_t> patch);

// The format a file name's extension names: ".bps" or ".ips", in any case.
std::optional<PatchFormat> format_for_file_name(std::string_view name);

}  // namespace tessaloon::patch
