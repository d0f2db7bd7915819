#include <cstdint>

#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

bool paint_pixel(EditorState& state, TileNumber n, CellPosition pixel) {
    if (!state.workspace.rom_loaded) return false;
    const TilesetNumber t = state.selection.tileset;
    Tileset& tileset = state.workspace.tileset(t);
    const int colour = state.selection.colour;
    const int old = read_pixel(tileset.tile(n), pixel);
    if (old == colour) return false;

    state.undo_history.push(ActionKind::paint,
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
    state.note_changes();
    return true;
}

}  // namespace tessaloon::workspace
