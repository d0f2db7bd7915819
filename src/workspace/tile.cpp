/*
 * Reads and writes single pixels of a planar tile, gathering the four bits of a colour index from
 * four bytes or spreading them over those. Both directions find byte and bit through the same two
 * helpers, so they agree on the layout.
 */
#include "workspace/tile.hpp"

#include <array>

namespace tessaloon::workspace {

namespace {

constexpr int kPlaneCount = 4;

// Offset within the tile of the byte that holds bitplane `plane` of row `row`.
constexpr int plane_byte(int plane, int row) {
    // Plane 2 of row 3, for example, lies at 16 + 2 · 3 = 22.
    constexpr std::array<int, kPlaneCount> kPlaneBase = {0, 1, 16, 17};
    return kPlaneBase[static_cast<std::size_t>(plane)] + 2 * row;
}

constexpr std::uint8_t column_mask(int column) { return static_cast<std::uint8_t>(0x80 >> column); }

}  // namespace

int read_pixel(TileBytes tile, CellPosition pixel) {
    const std::uint8_t mask = column_mask(pixel.column);
    int index = 0;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (tile[static_cast<std::size_t>(plane_byte(plane, pixel.row))] & mask) index |= 1 << plane;
    }
    return index;
}

void write_pixel(MutableTileBytes tile, CellPosition pixel, int colour_index) {
    const std::uint8_t mask = column_mask(pixel.column);
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        std::uint8_t& bits = tile[static_cast<std::size_t>(plane_byte(plane, pixel.row))];
        // Cleared first, so that a 0 bit of the new index replaces an old 1; the row's other seven
        // pixels keep theirs.
        bits = static_cast<std::uint8_t>(bits & ~mask);
        if (colour_index & (1 << plane)) bits = static_cast<std::uint8_t>(bits | mask);
    }
}

}  // namespace tessaloon::workspace
