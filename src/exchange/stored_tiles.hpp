#pragma once

#include <cstdint>
#include <span>

#include "exchange/tile_sheet.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::exchange {

inline constexpr std::size_t kStoredTileBytes = std::size_t{kStoredTileCount} * workspace::kTileBytes;

// Tiles 0..895 of tileset t: what a tile sheet of the tileset shows.
std::span<const std::uint8_t, kStoredTileBytes> stored_tiles(const workspace::Tileset& tileset);

// Puts the 896 tiles into tileset t as an edit of the open import action (or one of its own):
// when any byte differs the tileset's graphics-modified flag is set and the change can be
// undone. The byte of tile 896 that the graphics stream also stores stays as it is. Returns
// how many tiles changed.
int apply_stored_tiles(workspace::EditorState& state, workspace::TilesetNumber t,
                       std::span<const std::uint8_t, kStoredTileBytes> tiles);

}  // namespace tessaloon::exchange
