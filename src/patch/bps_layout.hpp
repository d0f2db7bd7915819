#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::patch {

// A BPS patch: "BPS1", the source size, the target size, the metadata's size and bytes, the
// actions, then the CRC-32s of the source, the target and the patch before them, little-endian.

inline constexpr std::array<std::uint8_t, 4> kBpsMagic = {'B', 'P', 'S', '1'};
inline constexpr std::size_t kBpsChecksumSize = 4;
inline constexpr std::size_t kBpsFooterSize = 3 * kBpsChecksumSize;
// The magic, three one-byte numbers and the checksums.
inline constexpr std::size_t kSmallestBpsPatch = kBpsMagic.size() + 3 + kBpsFooterSize;

// An action's number holds its kind in the low two bits and its length less one above them.
enum class BpsAction : std::uint8_t {
    source_read = 0,  // the source's bytes at the same place in the target
    target_read = 1,  // bytes that follow in the patch
    source_copy = 2,  // the source's bytes from a place given relative to the last copy's end
    target_copy = 3   // the target's own earlier bytes, likewise
};
inline constexpr int kBpsActionBits = 2;

// A copy's relative offset: its size in the bits above the lowest, which is set when negative.
constexpr std::uint64_t bps_relative_offset(std::int64_t distance) {
    return distance < 0 ? (std::uint64_t(-distance) << 1) | 1 : std::uint64_t(distance) << 1;
}

inline bool is_bps_patch(std::span<const std::uint8_t> patch) {
    return patch.size() >= kBpsMagic.size() && std::equal(kBpsMagic.begin(), kBpsMagic.end(), patch.begin());
}

}  // namespace tessaloon::patch
