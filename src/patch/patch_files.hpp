#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// Both formats behind one call each, for the editor and the companion.

// The format a patch's first bytes name, if any.
std::optional<PatchFormat> format_of(std::span<const std::uint8_t> patch);

// The format a file name's extension names: ".bps" or ".ips", in any case.
std::optional<PatchFormat> format_for_file_name(std::string_view name);

std::variant<std::vector<std::uint8_t>, PatchFault> make_patch(PatchFormat format, std::span<const std::uint8_t> source,
                                                               std::span<const std::uint8_t> target);

// Applies a patch of either format, told apart by its first bytes.
PatchedImage apply_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

// Applies a patch to an image that has a copier header: when a BPS patch was made for the image
// without it, the header is left out for the patch and put back in front of the result.
PatchedImage apply_patch_to_headered_image(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

// How many bytes of target differ from source at the same place, counting every byte by which
// one is longer than the other.
std::size_t changed_byte_count(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

}  // namespace tessaloon::patch
