#pragma once

#include <cstdint>
#include <span>

#include "workspace/action_kind.hpp"
#include "workspace/byte_stores.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Paints a pixel of tile n of the current tileset with the current colour. Returns whether
// the pixel changed; only then was an undo record pushed. Pixels painted while a paint
// action is open belong to it: a stroke opens one at its press and ends it at its release.
bool paint_pixel(EditorState& state, TileNumber n, CellPosition pixel);

// The cells below are cells of the current arrangement of the current tileset. Place tile
// and Cycle flips are one action each.
void place_tile(EditorState& state, CellPosition cell);
void cycle_flips(EditorState& state, CellPosition cell);
void pick_tile(EditorState& state, CellPosition cell);

// Writes the current colour of the current subpalette and palette entry into the ROM image.
// Colours written while a colour action is open (a slider drag) belong to it.
void set_colour(EditorState& state, ColourComponents colour);

// The property block of the current arrangement. Blocks stored while a properties action is
// open (one box being typed into) belong to it.
void store_properties(EditorState& state, const PropertyBlock& block);

enum class ReplaceResult {
    replaced,
    // The region held these bytes already: nothing was recorded or flagged.
    unchanged,
    // Written, but too large for the history: it and everything before can no longer be undone.
    not_undoable,
    // The region lies outside its store: nothing was written.
    outside_store,
};

// The bytes were written, whether or not they can be undone.
constexpr bool was_written(ReplaceResult result) {
    return result == ReplaceResult::replaced || result == ReplaceResult::not_undoable;
}

// Writes `bytes` over `region` (as many as the region is long) as a record of the open action
// of `kind`, or as an action of its own. A change to graphics or arrangements sets the
// tileset's modified flag, as a pixel or entry edit does.
ReplaceResult replace_bytes(EditorState& state, ActionKind kind, const ByteRegion& region,
                            std::span<const std::uint8_t> bytes);

// Both take the history's newest action back or replay it, record by record, with the
// modified flags it had; neither touches the selection. Colours they restore are reloaded
// into the working palette.
enum class UndoResult { undone, nothing_to_undo };
UndoResult undo(EditorState& state);
enum class RedoResult { redone, nothing_to_redo };
RedoResult redo(EditorState& state);

}  // namespace tessaloon::workspace
