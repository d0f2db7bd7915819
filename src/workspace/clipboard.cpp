/*
 * Copies the selected arrangement to the clipboard, pastes one over the selected arrangement, and
 * converts between 8 × 8 pictures and tiles of colour indices. Copy and paste locate their bytes
 * through the same two region helpers, so what one reads the other writes back in the same layout.
 * The picture functions touch no editor state and work from the pixels and subpalette they are
 * given.
 */
#include "workspace/clipboard.hpp"

#include <algorithm>
#include <cstddef>

#include "workspace/byte_stores.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

namespace {

constexpr std::uint32_t kArrangementBytes = kEntriesPerArrangement * kTilemapEntryBytes;

ByteRegion entries_region(TilesetNumber t, ArrangementNumber a) {
    return {.store = ByteStore::arrangements,
            .tileset = t,
            .offset = static_cast<std::uint32_t>(a.value) * kArrangementBytes,
            .length = kArrangementBytes};
}

ByteRegion properties_region(TilesetNumber t, ArrangementNumber a) {
    return {.store = ByteStore::properties,
            .tileset = t,
            .offset = static_cast<std::uint32_t>(a.value) * kPropertyBlockSize,
            .length = kPropertyBlockSize};
}

}  // namespace

void copy_arrangement(EditorState& state) {
    const TilesetNumber t = state.selection.tileset;
    const ArrangementNumber a = state.selection.arrangement;
    ArrangementCopy copy;
    std::ranges::copy(region_bytes(state, entries_region(t, a)), copy.entries.begin());
    std::ranges::copy(region_bytes(state, properties_region(t, a)), copy.properties.begin());
    state.clipboard.arrangement = copy;
}

bool paste_arrangement(EditorState& state, const ArrangementCopy& arrangement) {
    const TilesetNumber t = state.selection.tileset;
    const ArrangementNumber a = state.selection.arrangement;
    // Opening the action first makes both writes below records of one paste, so a single Undo
    // takes back entries and properties together.
    state.undo_history.begin_action(ActionKind::paste);
    const bool entries =
        was_written(replace_bytes(state, ActionKind::paste, entries_region(t, a), arrangement.entries));
    // Kept in its own variable so that this write runs even when the entries changed; calling it
    // inside the || would skip it then.
    const bool properties =
        was_written(replace_bytes(state, ActionKind::paste, properties_region(t, a), arrangement.properties));
    state.undo_history.end_action();
    return entries || properties;
}

TileFromPicture tile_from_picture(const TilePicture& picture,
                                  std::span<const DisplayColour, kColoursPerSubpalette> colours) {
    TileCopy tile{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            // Matching ignores the low 3 bits of each component: 0xFF and 0xF8 both give 31 and
            // count as the same colour.
            const ColourComponents wanted = components_of(picture[static_cast<std::size_t>(row * kTileSide + column)]);
            const auto found = std::ranges::find_if(
                colours, [wanted](DisplayColour colour) { return components_of(colour) == wanted; });
            if (found == colours.end()) return {.tile = std::nullopt, .unmatched = {row, column}};
            // The index is the position of the first match, so if colours 2 and 5 are equal, a
            // pixel drawn with 5 comes back from its picture as 2.
            write_pixel(tile, {row, column}, static_cast<int>(found - colours.begin()));
        }
    }
    return {.tile = tile, .unmatched = {}};
}

TilePicture picture_of_tile(TileBytes tile, std::span<const DisplayColour, kColoursPerSubpalette> colours) {
    TilePicture picture{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            picture[static_cast<std::size_t>(row * kTileSide + column)] =
                colours[static_cast<std::size_t>(read_pixel(tile, {row, column}))];
        }
    }
    return picture;
}

}  // namespace tessaloon::workspace
