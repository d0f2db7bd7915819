/*
 * Copies, pastes and cuts rectangles of tiles in the selected tileset. Copying fills the clipboard
 * of the editor state; pasting and cutting share one writer, which clips the block to the sheet
 * and hands it row by row to replace_bytes within one undo action. A cut is a copy followed by
 * writing a blank block of the same size over the place.
 */
#include <algorithm>

#include "workspace/byte_stores.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

void copy_tiles(EditorState& state, TileBlock block) {
    TileBlockCopy& copy = state.clipboard.tiles.emplace();
    copy.columns = block.columns;
    copy.rows = block.rows;
    const Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            std::ranges::copy(tileset.tile(block.at(row, column)), copy.tile(row, column).begin());
        }
    }
}

PasteTilesResult write_tiles(EditorState& state, ActionKind kind, TileNumber at, const TileBlockCopy& tiles) {
    if (!state.workspace.rom_loaded) return {};
    const TileBlock fit = clipped_block(at, tiles.columns, tiles.rows);
    const TilesetNumber t = state.selection.tileset;
    // An action of this kind that the caller has open is joined and left open. Otherwise the rows
    // get an action of their own, so that one undo takes them all back.
    const bool own_action = state.undo_history.open_action() != kind;
    if (own_action) state.undo_history.begin_action(kind);
    PasteTilesResult result{.changed = false, .clipped = fit.columns < tiles.columns || fit.rows < tiles.rows};
    // The tiles of one block row lie back to back in the graphics as in the copy.
    for (int row = 0; row < fit.rows; ++row) {
        const ByteRegion region = tiles_region(t, fit.at(row, 0), fit.columns);
        // The call stands left of the || so that it runs for every row, also after one has
        // changed.
        result.changed =
            was_written(replace_bytes(state, kind, region, tiles.tiles_from(row, 0, fit.columns))) || result.changed;
    }
    if (own_action) state.undo_history.end_action();
    return result;
}

PasteTilesResult paste_tiles(EditorState& state, TileNumber at, const TileBlockCopy& tiles) {
    return write_tiles(state, ActionKind::paste, at, tiles);
}

bool cut_tiles(EditorState& state, TileBlock block) {
    copy_tiles(state, block);
    TileBlockCopy blank;
    blank.columns = block.columns;
    blank.rows = block.rows;
    return write_tiles(state, ActionKind::cut, block.first, blank).changed;
}

}  // namespace tessaloon::workspace
