#pragma once

#include <array>
#include <cstdint>

namespace tessaloon::rom {

// The bit-reversed copy command mirrors each byte: bit 0 ↔ bit 7, 1 ↔ 6, 2 ↔ 5, 3 ↔ 4.
inline constexpr std::array<std::uint8_t, 256> kBitReversed = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        unsigned reversed = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if (value & (1u << bit)) reversed |= 0x80u >> bit;
        }
        table[value] = static_cast<std::uint8_t>(reversed);
    }
    return table;
}();

constexpr std::uint8_t bit_reversed(std::uint8_t value) { return kBitReversed[value]; }

// Eight bytes at once, each on its own, so the order in which the word holds them does not matter.
constexpr std::uint64_t bit_reversed_bytes(std::uint64_t bytes) {
    bytes = (bytes & 0x0F0F0F0F0F0F0F0Fu) << 4 | (bytes >> 4 & 0x0F0F0F0F0F0F0F0Fu);
    bytes = (bytes & 0x3333333333333333u) << 2 | (bytes >> 2 & 0x3333333333333333u);
    bytes = (bytes & 0x5555555555555555u) << 1 | (bytes >> 1 & 0x5555555555555555u);
    return bytes;
}

}  // namespace tessaloon::rom
