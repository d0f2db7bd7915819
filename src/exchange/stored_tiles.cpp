#include "exchange/stored_tiles.hpp"

#include "workspace/edit_operations.hpp"

namespace tessaloon::exchange {

static_assert(kStoredTileBytes + 1 == workspace::kGraphicsStreamLength,
              "the graphics stream holds the stored tiles and one byte of the next");

std::span<const std::uint8_t, kStoredTileBytes> stored_tiles(const workspace::Tileset& tileset) {
    return std::span(tileset.graphics).first<kStoredTileBytes>();
}

bool apply_stored_tiles(workspace::EditorState& state, workspace::TilesetNumber t,
                        std::span<const std::uint8_t, kStoredTileBytes> tiles) {
    const workspace::ByteRegion region{.store = workspace::ByteStore::graphics,
                                       .tileset = t,
                                       .offset = 0,
                                       .length = static_cast<std::uint32_t>(kStoredTileBytes)};
    return workspace::replace_bytes(state, workspace::ActionKind::import, region, tiles) !=
           workspace::ReplaceResult::unchanged;
}

}  // namespace tessaloon::exchange
