#pragma once

#include <algorithm>

#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// The tile sheet lays tiles 0..511 out in 16 rows of 32; Layer 2's tiles 512..1023 lie alike.
inline constexpr int kSheetColumns = 32;
inline constexpr int kSheetRows = kSheetTileCount / kSheetColumns;

// A rectangle of tiles in that layout: `columns` × `rows` tiles from `first`, its top-left
// tile. The tile in block row r, column c is first + 32 r + c.
struct TileBlock {
    TileNumber first;
    int columns = 1;
    int rows = 1;
    friend constexpr bool operator==(const TileBlock&, const TileBlock&) = default;

    constexpr TileNumber at(int row, int column) const {
        return TileNumber{first.value + kSheetColumns * row + column};
    }
    constexpr bool contains(TileNumber tile) const {
        const int row = tile.value / kSheetColumns - first.value / kSheetColumns;
        const int column = tile.value % kSheetColumns - first.value % kSheetColumns;
        return tile.value >= 0 && row >= 0 && row < rows && column >= 0 && column < columns;
    }
    // The same block among the tiles `offset` places further on (Layer 2's: 512).
    constexpr TileBlock moved_by(int offset) const { return {TileNumber{first.value + offset}, columns, rows}; }
};

// The block with opposite corners `a` and `b`, two tiles of the sheet.
constexpr TileBlock block_between(TileNumber a, TileNumber b) {
    const int top = std::min(a.value / kSheetColumns, b.value / kSheetColumns);
    const int bottom = std::max(a.value / kSheetColumns, b.value / kSheetColumns);
    const int left = std::min(a.value % kSheetColumns, b.value % kSheetColumns);
    const int right = std::max(a.value % kSheetColumns, b.value % kSheetColumns);
    return {TileNumber{top * kSheetColumns + left}, right - left + 1, bottom - top + 1};
}

// What fits of a block of `columns` × `rows` tiles placed with its top-left tile at `first`:
// it ends at the right edge of the sheet and at the last row of first's 512 tiles.
constexpr TileBlock clipped_block(TileNumber first, int columns, int rows) {
    const int row_in_sheet = (first.value % kSheetTileCount) / kSheetColumns;
    const int column = first.value % kSheetColumns;
    return {first, std::min(columns, kSheetColumns - column), std::min(rows, kSheetRows - row_in_sheet)};
}

}  // namespace tessaloon::workspace
