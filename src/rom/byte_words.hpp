#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tessaloon::rom {

// Eight bytes from bytes on, the first in the low byte, whatever the machine's byte order.
inline std::uint64_t little_word(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// How many leading bytes of a and b agree, at most cap. Reads up to seven bytes past cap.
inline std::uint32_t common_length(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t cap) {
    for (std::uint32_t length = 0; length < cap; length += 8) {
        const std::uint64_t differing = little_word(a + length) ^ little_word(b + length);
        if (differing != 0) {
            return std::min(cap, length + static_cast<std::uint32_t>(std::countr_zero(differing)) / 8);
        }
    }
    return cap;
}

}  // namespace tessaloon::rom
