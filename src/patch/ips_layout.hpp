#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::patch {

// An IPS patch: "PATCH", records, "EOF", and optionally the size to cut the result to. A record
// is a 24-bit offset and a 16-bit size, big-endian, then that many bytes; a size of 0 makes it a
// run: a 16-bit count and the one byte repeated.

inline constexpr std::array<std::uint8_t, 5> kIpsMagic = {'P', 'A', 'T', 'C', 'H'};
inline constexpr std::array<std::uint8_t, 3> kIpsEndMarker = {'E', 'O', 'F'};
inline constexpr std::size_t kIpsOffsetSize = 3;
inline constexpr std::size_t kIpsSizeSize = 2;
inline constexpr std::size_t kIpsRunSize = kIpsSizeSize + 1;
inline constexpr std::size_t kIpsTruncationSize = 3;
inline constexpr std::size_t kIpsLargestOffset = 0xFFFFFF;
inline constexpr std::size_t kIpsLargestRecord = 0xFFFF;
// A record at this offset would read as the end marker, so none may start there.
inline constexpr std::size_t kIpsEndMarkerOffset = 0x454F46;

inline bool is_ips_patch(std::span<const std::uint8_t> patch) {
    return patch.size() >= kIpsMagic.size() && std::equal(kIpsMagic.begin(), kIpsMagic.end(), patch.begin());
}

}  // namespace tessaloon::patch
