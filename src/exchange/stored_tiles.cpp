#include "exchange/stored_tiles.hpp"

#include <algorithm>

namespace tessaloon::exchange {

static_assert(kStoredTileBytes + 1 == workspace::kGraphicsStreamLength,
              "the graphics stream holds the stored tiles and one byte of the next");

std::span<const std::uint8_t, kStoredTileBytes> stored_tiles(const workspace::Tileset& tileset) {
    return std::span(tileset.graphics).first<kStoredTileBytes>();
}

bool apply_stored_tiles(workspace::EditorState& state, workspace::TilesetNumber t,
                        std::span<const std::uint8_t, kStoredTileBytes> tiles) {
    workspace::Tileset& tileset = state.workspace.tileset(t);
    if (std::ranges::equal(stored_tiles(tileset), tiles)) return false;
    std::ranges::copy(tiles, tileset.graphics.begin());
    tileset.graphics_modified = true;
    state.unsaved_changes = true;
    return true;
}

}  // namespace tessaloon::exchange
