#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "workspace/action_kind.hpp"
#include "workspace/colour.hpp"
#include "workspace/ids.hpp"
#include "workspace/selection.hpp"
#include "workspace/tile.hpp"
#include "workspace/tile_block.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

struct EditorState;

using TileCopy = std::array<std::uint8_t, kTileBytes>;

// The tiles of a block, row by row, as the graphics hold them: up to the whole sheet.
struct TileBlockCopy {
    std::array<std::uint8_t, std::size_t{kSheetTileCount} * kTileBytes> bytes{};
    int columns = 0;
    int rows = 0;

    // Tile `column` of block row `row`, and the `count` tiles from it on, back to back.
    std::span<const std::uint8_t> tiles_from(int row, int column, int count) const {
        return std::span<const std::uint8_t>(bytes).subspan(std::size_t(row * columns + column) * kTileBytes,
                                                            std::size_t(count) * kTileBytes);
    }
    MutableTileBytes tile(int row, int column) {
        return MutableTileBytes(bytes.data() + std::size_t(row * columns + column) * kTileBytes, kTileBytes);
    }
    TileBytes tile(int row, int column) const {
        return TileBytes(bytes.data() + std::size_t(row * columns + column) * kTileBytes, kTileBytes);
    }
};

// An arrangement's 16 tilemap entries, as the arrangements hold them, and its property block.
struct ArrangementCopy {
    std::array<std::uint8_t, kEntriesPerArrangement * kTilemapEntryBytes> entries{};
    PropertyBlock properties{};
    friend bool operator==(const ArrangementCopy&, const ArrangementCopy&) = default;
};

// What Copy took last, a tile and an arrangement apart: which one Paste puts back depends on
// the view it acts on.
struct EditClipboard {
    std::optional<TileBlockCopy> tiles;
    std::optional<ArrangementCopy> arrangement;
};

// The tiles of `block` in the current tileset.
void copy_tiles(EditorState& state, TileBlock block);
// The current arrangement of the current tileset.
void copy_arrangement(EditorState& state);

// Each is one Paste action; false when it changed nothing. Tiles are pasted only once an
// image is open, as pixels are painted.

struct PasteTilesResult {
    bool changed = false;
    // Part of the block lay past the sheet's right edge or last row and was left out.
    bool clipped = false;
};
// The copied block with its top-left tile at `at`, clipped as clipped_block says.
PasteTilesResult paste_tiles(EditorState& state, TileNumber at, const TileBlockCopy& tiles);
bool paste_arrangement(EditorState& state, const ArrangementCopy& arrangement);

// Copies the block, then clears its tiles to colour 0, as one Cut action.
bool cut_tiles(EditorState& state, TileBlock block);

// Writes the copy's tiles that fit with its top-left tile at `at` as one action of `kind`.
PasteTilesResult write_tiles(EditorState& state, ActionKind kind, TileNumber at, const TileBlockCopy& tiles);

inline constexpr int kTilePixels = kTileSide * kTileSide;
using TilePicture = std::array<DisplayColour, kTilePixels>;

// An 8 × 8 picture, row by row, turned into a tile of colour indices of one subpalette: each
// pixel takes the first colour whose 5-bit components it has. When some pixel has none,
// `unmatched` names the first such pixel.
struct TileFromPicture {
    std::optional<TileCopy> tile;
    CellPosition unmatched;
};
TileFromPicture tile_from_picture(const TilePicture& picture,
                                  std::span<const DisplayColour, kColoursPerSubpalette> colours);

// The tile drawn with `colours`, row by row.
TilePicture picture_of_tile(TileBytes tile, std::span<const DisplayColour, kColoursPerSubpalette> colours);

}  // namespace tessaloon::workspace
