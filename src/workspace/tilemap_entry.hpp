#pragma once

#include <compare>
#include <cstdint>

#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// One 16-bit background tilemap entry: tile number in bits 0..8, palette number in 10..12,
// priority in bit 13, horizontal flip in bit 14, vertical flip in bit 15. Bits 9 and 13 play no
// part in drawing.
struct TilemapEntry {
    std::uint16_t value = 0;

    constexpr TilemapEntry() = default;
    constexpr explicit TilemapEntry(std::uint16_t v) : value(v) {}
    friend constexpr auto operator<=>(TilemapEntry, TilemapEntry) = default;

    constexpr TileNumber tile() const { return TileNumber{value & 0x1FF}; }
    constexpr int palette_number() const { return (value >> 10) & 7; }
    constexpr bool priority() const { return (value & 0x2000) != 0; }
    constexpr bool horizontal_flip() const { return (value & 0x4000) != 0; }
    constexpr bool vertical_flip() const { return (value & 0x8000) != 0; }
};

// Palette numbers 2..7 draw with subpalettes 0..5 of the working palette.
inline constexpr int kFirstDrawnPaletteNumber = 2;

}  // namespace tessaloon::workspace
