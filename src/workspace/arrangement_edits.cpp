/*
 * Edits single entries of the current arrangement in the current tileset. Placing a tile and
 * cycling flips each work out a new entry and hand it to one shared routine, which records the
 * undo step, writes the entry between the observer's two notices and then marks the change.
 * Picking a tile only reads the entry and changes the selection.
 */
#include <cstdint>

#include "workspace/edit_operations.hpp"
#include "workspace/tilemap_entry.hpp"

namespace tessaloon::workspace {

namespace {

// Bits 14 and 15 step together as one two-bit count: none, horizontal, vertical, both.
constexpr std::uint16_t kFlipStep = 0x4000;
constexpr int kPaletteNumberShift = 10;

// Every entry edit is undoable and marks the arrangements for the next save, even when the
// cell already held the new entry.
void replace_entry(EditorState& state, ActionKind kind, CellPosition cell, TilemapEntry next) {
    const TilesetNumber t = state.selection.tileset;
    const ArrangementNumber a = state.selection.arrangement;
    Tileset& tileset = state.workspace.tileset(t);
    const TilemapEntry old = tileset.entry(a, cell);

    // Recorded before anything is written, because the record holds the old entry and the modified
    // flag as it stood before this edit.
    state.undo_history.push(kind,
                            UndoRecord{
                                .tileset = static_cast<std::int16_t>(t.value),
                                .item = static_cast<std::int16_t>(a.value),
                                .old_value = old.value,
                                .kind = UndoKind::arrangement_entry,
                                .column = static_cast<std::int8_t>(cell.column),
                                .row = static_cast<std::int8_t>(cell.row),
                                .saved_flag = static_cast<std::uint8_t>(tileset.arrangements_modified),
                            },
                            next != old);
    {
        // The braces set when the observer hears of the edit: the constructor reports while the
        // old entry is still in place, the destructor once the new one is.
        const ArrangementChange change(state.arrangement_observer, t, tileset, {a, 1});
        tileset.set_entry(a, cell, next);
    }
    tileset.arrangements_modified = true;
    state.note_changes();
}

TilemapEntry current_entry(const EditorState& state, CellPosition cell) {
    return state.workspace.tileset(state.selection.tileset).entry(state.selection.arrangement, cell);
}

}  // namespace

void place_tile(EditorState& state, CellPosition cell) {
    // Bit 9, priority and flips are left clear.
    const int palette_number = state.selection.subpalette + kFirstDrawnPaletteNumber;
    // Subpalette 1 and tile 5 give palette number 3 and the entry 0x0C05.
    replace_entry(
        state, ActionKind::place_tile, cell,
        TilemapEntry{static_cast<std::uint16_t>((palette_number << kPaletteNumberShift) | state.selection.tile.value)});
}

void cycle_flips(EditorState& state, CellPosition cell) {
    const TilemapEntry entry = current_entry(state, cell);
    // The cast drops the carry out of bit 15, so 0xC005 wraps to 0x0005: both flips return to
    // none, and the tile and palette bits never change.
    replace_entry(state, ActionKind::cycle_flips, cell,
                  TilemapEntry{static_cast<std::uint16_t>(entry.value + kFlipStep)});
}

void pick_tile(EditorState& state, CellPosition cell) { state.selection.tile = current_entry(state, cell).tile(); }

}  // namespace tessaloon::workspace
