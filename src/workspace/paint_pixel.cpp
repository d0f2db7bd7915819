/*
 * Paints pixels of a tile in the selected tileset with the selected colour, with undo. Single
 * pixels and fills both become a pixel mask that goes through paint_pixels, which groups the
 * changes into one undo action, while paint_one records and writes each pixel.
 */
#include <cstdint>

#include "workspace/drawing_edits.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

namespace {

bool paint_one(EditorState& state, ActionKind kind, TileNumber n, CellPosition pixel) {
    const TilesetNumber t = state.selection.tileset;
    Tileset& tileset = state.workspace.tileset(t);
    const int colour = state.selection.colour;
    const int old = read_pixel(tileset.tile(n), pixel);
    // A pixel that already has the colour leaves no undo record and does not mark the graphics as
    // modified.
    if (old == colour) return false;

    // Pushed before the write, so that saved_flag holds the modified flag as it was before this
    // pixel.
    state.undo_history.push(kind,
                            UndoRecord{
                                .tileset = static_cast<std::int16_t>(t.value),
                                .item = static_cast<std::int16_t>(n.value),
                                .old_value = static_cast<std::uint16_t>(old),
                                .kind = UndoKind::pixel,
                                .column = static_cast<std::int8_t>(pixel.column),
                                .row = static_cast<std::int8_t>(pixel.row),
                                .saved_flag = static_cast<std::uint8_t>(tileset.graphics_modified),
                            },
                            true);
    write_pixel(tileset.tile(n), pixel, colour);
    tileset.graphics_modified = true;
    return true;
}

}  // namespace

bool paint_pixels(EditorState& state, ActionKind kind, TileNumber n, PixelMask pixels) {
    if (!state.workspace.rom_loaded || pixels.empty()) return false;
    // When an action of this kind is already open, the pixels join it and whoever opened it ends
    // it, so a whole stroke can be undone as one.
    const bool own_action = state.undo_history.open_action() != kind;
    if (own_action) state.undo_history.begin_action(kind);
    bool changed = false;
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            // paint_one stands first on purpose: with changed on the left, the || would skip every
            // pixel after the first one painted.
            if (pixels.contains({row, column})) changed = paint_one(state, kind, n, {row, column}) || changed;
        }
    }
    if (own_action) state.undo_history.end_action();
    if (changed) state.note_changes();
    return changed;
}

bool paint_pixel(EditorState& state, TileNumber n, CellPosition pixel) {
    return paint_pixels(state, ActionKind::paint, n, PixelMask::of(pixel));
}

bool fill_area(EditorState& state, TileNumber n, CellPosition start) {
    const TileBytes tile = state.workspace.tileset(state.selection.tileset).tile(n);
    // The mask is complete before the first pixel is written, so painting cannot alter which
    // pixels the fill covers.
    return paint_pixels(state, ActionKind::fill, n, fill_pixels(tile, start));
}

}  // namespace tessaloon::workspace
