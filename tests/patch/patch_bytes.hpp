#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "patch/checksum.hpp"
#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

using Bytes = std::vector<std::uint8_t>;

// Test names and failure messages give a format by its name.
inline void PrintTo(PatchFormat format, std::ostream* out) { *out << format_name(format); }

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
inline void append(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void append_le32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A BPS patch written out by hand: "BPS1", the three header numbers (given already encoded),
// the metadata, the actions, and checksums taken of the given source and target and of the
// patch itself, so that only what a case changes on purpose is wrong.
inline Bytes hand_written_bps(std::initializer_list<std::uint8_t> encoded_sizes, std::string_view metadata,
                              const Bytes& actions, std::span<const std::uint8_t> source,
                              std::span<const std::uint8_t> target) {
    Bytes patch = bytes_of("BPS1");
    append(patch, encoded_sizes);
    append(patch, bytes_of(metadata));
    append(patch, actions);
    append_le32(patch, crc32_of(source));
    append_le32(patch, crc32_of(target));
    append_le32(patch, crc32_of(patch));
    return patch;
}

}  // namespace tessaloon::patch
