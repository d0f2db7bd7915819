/*
 * Applies the records of the undo history to the editor state. The history hands the records of an
 * action to a callback, which sends each by its kind to the swap of a pixel, an arrangement entry
 * or a run of bytes. Because a swapped record then holds the value it displaced, undo and redo
 * share this one path. After an action the working palette is reloaded and the changes are noted;
 * when there was nothing to apply, neither happens.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "rom/address.hpp"
#include "rom/game_tables.hpp"
#include "workspace/byte_stores.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

namespace {

// Applying a record swaps what it keeps with what the data holds, so that the same record
// undoes its change and, applied again, redoes it.

// A stream that a save moved into the relocation area has to be stored by every later save,
// since each save rewrites that area from its start: its flag stays set whatever the record
// brings back.
void swap_flag(bool& flag, UndoRecord& record, rom::HiromAddress stream_pointer) {
    const bool now = flag;
    // A record that keeps 0, applied to a set flag, clears the flag and then keeps 1. With the
    // stream in the expansion area the flag stays set, and the record keeps 1 all the same.
    flag = record.saved_flag != 0 || rom::points_into_expansion_area(stream_pointer);
    record.saved_flag = static_cast<std::uint8_t>(now);
}

// Every store but graphics falls to the arrangement table, so the result means something only for
// the two stores that are kept as streams.
rom::HiromAddress stream_pointer(const EditorState& state, ByteStore store, int tileset) {
    const rom::FileOffset table =
        store == ByteStore::graphics ? rom::kGraphicsPointerTable : rom::kArrangementPointerTable;
    return state.image.pointer(table, tileset);
}

void swap_pixel(EditorState& state, UndoRecord& record) {
    Tileset& tileset = state.workspace.tileset(TilesetNumber{record.tileset});
    const MutableTileBytes tile = tileset.tile(TileNumber{record.item});
    const CellPosition pixel{record.row, record.column};
    // Read before the write, which would otherwise lose the value that the opposite step has to
    // bring back.
    const int now = read_pixel(tile, pixel);
    write_pixel(tile, pixel, record.old_value);
    record.old_value = static_cast<std::uint16_t>(now);
    swap_flag(tileset.graphics_modified, record, stream_pointer(state, ByteStore::graphics, record.tileset));
}

void swap_entry(EditorState& state, UndoRecord& record) {
    Tileset& tileset = state.workspace.tileset(TilesetNumber{record.tileset});
    const ArrangementNumber arrangement{record.item};
    const CellPosition cell{record.row, record.column};
    const TilemapEntry now = tileset.entry(arrangement, cell);
    {
        // The inner block bounds the life of this object: it is made while the old entry is still
        // in place and destroyed once the new one is set, before the flag is touched.
        const ArrangementChange change(state.arrangement_observer, TilesetNumber{record.tileset}, tileset,
                                       {arrangement, 1});
        tileset.set_entry(arrangement, cell, TilemapEntry{record.old_value});
    }
    record.old_value = now.value;
    swap_flag(tileset.arrangements_modified, record, stream_pointer(state, ByteStore::arrangements, record.tileset));
}

void swap_bytes(EditorState& state, UndoRecord& record) {
    const TilesetNumber tileset{record.tileset};
    const ByteRegion region{
        .store = record.store, .tileset = tileset, .offset = record.offset, .length = record.length};
    const std::span<std::uint8_t> data = region_bytes(state, region);
    // When the region cannot be had at the recorded length, nothing is swapped: data, flag and
    // record all stay as they are.
    if (data.size() != record.length) return;
    const auto [first_run, second_run] = state.undo_history.kept_bytes(record);
    {
        const ArrangementChange change = arrangement_change(state, region);
        // The kept bytes come as two runs when they wrap round the end of the history's arena. Of
        // 10 bytes split into 6 and 4, the first run swaps with data bytes 0..5 and the second
        // with 6..9; without a wrap the second run is empty.
        std::swap_ranges(first_run.begin(), first_run.end(), data.begin());
        std::swap_ranges(second_run.begin(), second_run.end(),
                         data.begin() + static_cast<std::ptrdiff_t>(first_run.size()));
    }
    // A null pointer means that this store has no flag, so there is none to swap.
    if (bool* flag = modified_flag(state, record.store, tileset)) {
        swap_flag(*flag, record, stream_pointer(state, record.store, record.tileset));
    }
}

void apply(EditorState& state, UndoRecord& record) {
    switch (record.kind) {
    case UndoKind::pixel: swap_pixel(state, record); break;
    case UndoKind::arrangement_entry: swap_entry(state, record); break;
    case UndoKind::bytes: swap_bytes(state, record); break;
    case UndoKind::empty: break;
    }
}

// Palette colours may have come back; the working palette shows the image's bytes.
void after_applying(EditorState& state) {
    reload_working_palette(state);
    state.note_changes();
}

}  // namespace

UndoResult undo(EditorState& state) {
    if (!state.undo_history.undo_action([&state](UndoRecord& record) { apply(state, record); })) {
        return UndoResult::nothing_to_undo;
    }
    after_applying(state);
    return UndoResult::undone;
}

RedoResult redo(EditorState& state) {
    if (!state.undo_history.redo_action([&state](UndoRecord& record) { apply(state, record); })) {
        return RedoResult::nothing_to_redo;
    }
    after_applying(state);
    return RedoResult::redone;
}

}  // namespace tessaloon::workspace
