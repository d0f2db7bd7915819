#pragma once

#include <compare>
#include <cstdint>

namespace tessaloon::workspace {

inline constexpr int kTilesetCount = 20;
inline constexpr int kTilesPerTileset = 1024;
// The tile sheet and Layer 1 reach tiles 0..511; Layer 2 shows the tile 512 places further on.
inline constexpr int kSheetTileCount = 512;
inline constexpr int kArrangementsPerTileset = 1024;

struct TilesetNumber {
    int value = 0;
    constexpr TilesetNumber() = default;
    constexpr explicit TilesetNumber(int v) : value(v) {}
    friend constexpr auto operator<=>(TilesetNumber, TilesetNumber) = default;
};

// A tile within one tileset's graphics, 0..1023.
struct TileNumber {
    int value = 0;
    constexpr TileNumber() = default;
    constexpr explicit TileNumber(int v) : value(v) {}
    friend constexpr auto operator<=>(TileNumber, TileNumber) = default;
};

// An arrangement within one tileset, 0..1023.
struct ArrangementNumber {
    int value = 0;
    constexpr ArrangementNumber() = default;
    constexpr explicit ArrangementNumber(int v) : value(v) {}
    friend constexpr auto operator<=>(ArrangementNumber, ArrangementNumber) = default;
};

// A pixel of an 8 × 8 tile (row, column 0..7) or a cell of a 4 × 4 arrangement (0..3).
struct CellPosition {
    int row = 0;
    int column = 0;
    friend constexpr bool operator==(CellPosition, CellPosition) = default;
};

}  // namespace tessaloon::workspace
