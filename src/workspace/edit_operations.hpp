#pragma once

#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Paints a pixel of tile n of the current tileset with the current colour. Returns whether
// the pixel changed; only then was an undo record pushed.
bool paint_pixel(EditorState& state, TileNumber n, CellPosition pixel);

// The cells below are cells of the current arrangement of the current tileset.
void place_tile(EditorState& state, CellPosition cell);
void cycle_flips(EditorState& state, CellPosition cell);
void pick_tile(EditorState& state, CellPosition cell);

// Writes the current colour of the current subpalette and palette entry into the ROM image.
void set_colour(EditorState& state, ColourComponents colour);

// The property block of the current arrangement.
void store_properties(EditorState& state, const PropertyBlock& block);

enum class UndoResult { undone, nothing_to_undo };
UndoResult undo(EditorState& state);

}  // namespace tessaloon::workspace
