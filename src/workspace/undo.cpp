#include <cstdint>

#include "rom/address.hpp"
#include "rom/game_tables.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

namespace {

// A stream that a save moved into the relocation area has to be stored by every later save,
// since each save rewrites that area from its start: its flag stays set whatever it was
// before the change being undone.
bool restored_flag(const UndoRecord& record, rom::HiromAddress stream_pointer) {
    return record.saved_flag != 0 || rom::points_into_expansion_area(stream_pointer);
}

void undo_pixel(EditorState& state, const UndoRecord& record) {
    Tileset& tileset = state.workspace.tileset(TilesetNumber{record.tileset});
    write_pixel(tileset.tile(TileNumber{record.item}), CellPosition{record.row, record.column}, record.old_value);
    tileset.graphics_modified = restored_flag(record, state.image.pointer(rom::kGraphicsPointerTable, record.tileset));
}

void undo_entry(EditorState& state, const UndoRecord& record) {
    Tileset& tileset = state.workspace.tileset(TilesetNumber{record.tileset});
    tileset.set_entry(ArrangementNumber{record.item}, CellPosition{record.row, record.column},
                      TilemapEntry{record.old_value});
    tileset.arrangements_modified =
        restored_flag(record, state.image.pointer(rom::kArrangementPointerTable, record.tileset));
}

}  // namespace

UndoResult undo(EditorState& state) {
    if (state.undo_history.empty()) return UndoResult::nothing_to_undo;
    const UndoRecord& record = state.undo_history.newest();
    switch (record.kind) {
    case UndoKind::pixel: undo_pixel(state, record); break;
    case UndoKind::arrangement_entry: undo_entry(state, record); break;
    case UndoKind::empty: break;
    }
    state.undo_history.pop();
    state.unsaved_changes = true;
    return UndoResult::undone;
}

}  // namespace tessaloon::workspace
