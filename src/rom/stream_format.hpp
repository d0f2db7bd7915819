#pragma once

#include <cstdint>

namespace tessaloon::rom {

// The command codes of the compressed stream format, as the header's code field holds them.
enum class CommandCode : std::uint8_t {
    literal = 0,
    byte_fill = 1,
    word_fill = 2,
    increasing_fill = 3,
    forward_copy = 4,
    bit_reversed_copy = 5,
    backward_copy = 6,
    invalid = 7,
};

inline constexpr std::uint8_t kEndMarker = 0xFF;

// First header bytes from here on start the two-byte form, which carries a 10-bit length.
inline constexpr std::uint8_t kFirstExtendedHeaderByte = 0xE0;
inline constexpr int kMaxShortHeaderLength = 32;
inline constexpr int kMaxCommandLength = 1024;

}  // namespace tessaloon::rom
