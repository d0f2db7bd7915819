/*
 * Replaces a tileset's stored tiles through a single import edit, after comparing them tile by
 * tile with a view of its graphics stream to count those that differ.
 */
#include "exchange/stored_tiles.hpp"

#include <algorithm>

#include "workspace/edit_operations.hpp"

namespace tessaloon::exchange {

static_assert(kStoredTileBytes + 1 == workspace::kGraphicsStreamLength,
              "the graphics stream holds the stored tiles and one byte of the next");

std::span<const std::uint8_t, kStoredTileBytes> stored_tiles(const workspace::Tileset& tileset) {
    return std::span(tileset.graphics).first<kStoredTileBytes>();
}

int apply_stored_tiles(workspace::EditorState& state, workspace::TilesetNumber t,
                       std::span<const std::uint8_t, kStoredTileBytes> tiles) {
    // This is a view and not a copy, so the counting has to be finished before replace_bytes
    // changes the stream under it.
    const auto now = stored_tiles(state.workspace.tileset(t));
    int changed = 0;
    for (std::size_t at = 0; at < kStoredTileBytes; at += workspace::kTileBytes) {
        // A tile counts once, however many of its 32 bytes differ.
        if (!std::equal(tiles.begin() + std::ptrdiff_t(at), tiles.begin() + std::ptrdiff_t(at + workspace::kTileBytes),
                        now.begin() + std::ptrdiff_t(at)))
            ++changed;
    }
    const workspace::ByteRegion region{.store = workspace::ByteStore::graphics,
                                       .tileset = t,
                                       .offset = 0,
                                       .length = static_cast<std::uint32_t>(kStoredTileBytes)};
    workspace::replace_bytes(state, workspace::ActionKind::import, region, tiles);
    return changed;
}

}  // namespace tessaloon::exchange
