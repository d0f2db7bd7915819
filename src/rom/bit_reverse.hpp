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

}  // namespace tessaloon::rom
