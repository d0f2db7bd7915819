/*
 * Gives byte-level access to the editor's stores as spans over the live data, so writing through
 * one changes the state directly. Regions are cut from whole stores after a bounds check. The
 * modified flag and the observer scope are separate calls, which a caller makes alongside its
 * write.
 */
#include "workspace/byte_stores.hpp"

namespace tessaloon::workspace {

namespace {

bool is_tileset(TilesetNumber t) { return t.value >= 0 && t.value < kTilesetCount; }

static_assert(sizeof(Tileset::properties) == std::size_t{kArrangementsPerTileset} * kPropertyBlockSize,
              "the property blocks lie back to back");

}  // namespace

std::span<std::uint8_t> store_bytes(EditorState& state, ByteStore store, TilesetNumber tileset) {
    // Answered before the tileset check, so any tileset number will do here.
    if (store == ByteStore::rom_image) return state.image.bytes();
    if (!is_tileset(tileset)) return {};
    Tileset& t = state.workspace.tileset(tileset);
    switch (store) {
    case ByteStore::graphics: return t.graphics;
    case ByteStore::arrangements: return t.arrangements;
    case ByteStore::properties: return {reinterpret_cast<std::uint8_t*>(t.properties.data()), sizeof(t.properties)};
    case ByteStore::rom_image: break;
    }
    return {};
}

std::span<std::uint8_t> region_bytes(EditorState& state, const ByteRegion& region) {
    const std::span<std::uint8_t> whole = store_bytes(state, region.store, region.tileset);
    // Checking the offset first keeps the subtraction from wrapping. Adding instead could wrap in
    // 32 bits: offset 0xFFFFFFFF plus length 2 is 1.
    if (region.offset > whole.size() || region.length > whole.size() - region.offset) return {};
    return whole.subspan(region.offset, region.length);
}

bool* modified_flag(EditorState& state, ByteStore store, TilesetNumber tileset) {
    if (!is_tileset(tileset)) return nullptr;
    Tileset& t = state.workspace.tileset(tileset);
    switch (store) {
    case ByteStore::graphics: return &t.graphics_modified;
    case ByteStore::arrangements: return &t.arrangements_modified;
    case ByteStore::properties:
    case ByteStore::rom_image: break;
    }
    return nullptr;
}

ArrangementChange arrangement_change(EditorState& state, const ByteRegion& region) {
    const bool entries = region.store == ByteStore::arrangements;
    // Other stores may carry any tileset number, yet the scope needs a reference to a real
    // tileset; 0 serves, and the null observer keeps it silent.
    const TilesetNumber tileset = entries ? region.tileset : TilesetNumber{0};
    // The caller must hold the result in a named variable across the write; a discarded one would
    // report both notices before it.
    return ArrangementChange(entries ? state.arrangement_observer : nullptr, tileset, state.workspace.tileset(tileset),
                             arrangements_touched(region.offset, region.length));
}

}  // namespace tessaloon::workspace
