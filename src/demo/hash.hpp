#pragma once

#include <cstdint>

namespace tessaloon::demo {

// The demo's one source of variety: three numbers mixed into 32 well-spread bits. Integer
// arithmetic only, so that the image is the same bytes on every machine.
constexpr std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t x = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return x;
}

}  // namespace tessaloon::demo
