#pragma once

#include <cstdint>
#include <span>

#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile.hpp"
#include "workspace/undo_history.hpp"

namespace tessaloon::workspace {

// A run of bytes in one store: a tileset's graphics, arrangements or property blocks, or the
// ROM image (whose tileset is not used).
struct ByteRegion {
    ByteStore store = ByteStore::graphics;
    TilesetNumber tileset;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// `count` tiles from tile `first` of a tileset's graphics, which lie back to back.
constexpr ByteRegion tiles_region(TilesetNumber t, TileNumber first, int count) {
    return {.store = ByteStore::graphics,
            .tileset = t,
            .offset = static_cast<std::uint32_t>(first.value) * kTileBytes,
            .length = static_cast<std::uint32_t>(count) * kTileBytes};
}

// The whole of a store; empty for a tileset number outside 0..19.
std::span<std::uint8_t> store_bytes(EditorState& state, ByteStore store, TilesetNumber tileset);

// The region's bytes; empty when the region does not lie wholly inside its store.
std::span<std::uint8_t> region_bytes(EditorState& state, const ByteRegion& region);

// The modified flag that a change to the store sets, if any: palettes and property bytes are
// stored by every save whatever the flags say.
bool* modified_flag(EditorState& state, ByteStore store, TilesetNumber tileset);

// Tells the arrangement observer of a change to the region's bytes, while the scope lasts,
// when they are arrangement entries; call it only for a region that lies inside its store.
ArrangementChange arrangement_change(EditorState& state, const ByteRegion& region);

}  // namespace tessaloon::workspace
