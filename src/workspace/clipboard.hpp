#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "workspace/colour.hpp"
#include "workspace/ids.hpp"
#include "workspace/selection.hpp"
#include "workspace/tile.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

struct EditorState;

using TileCopy = std::array<std::uint8_t, kTileBytes>;

// An arrangement's 16 tilemap entries, as the arrangements hold them, and its property block.
struct ArrangementCopy {
    std::array<std::uint8_t, kEntriesPerArrangement * kTilemapEntryBytes> entries{};
    PropertyBlock properties{};
    friend bool operator==(const ArrangementCopy&, const ArrangementCopy&) = default;
};

// What Copy took last, a tile and an arrangement apart: which one Paste puts back depends on
// the view it acts on.
struct EditClipboard {
    std::optional<TileCopy> tile;
    std::optional<ArrangementCopy> arrangement;
};

void copy_tile(EditorState& state, TileNumber n);
// The current arrangement of the current tileset.
void copy_arrangement(EditorState& state);

// Each is one Paste action; false when it changed nothing. A tile is pasted only once an
// image is open, as pixels are painted.
bool paste_tile(EditorState& state, TileNumber n, const TileCopy& tile);
bool paste_arrangement(EditorState& state, const ArrangementCopy& arrangement);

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
