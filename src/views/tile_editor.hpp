#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/pixel_mask.hpp"

namespace tessaloon::views {

// Layer 1 shows the current tile; Layer 2 the tile 512 places further on in the same graphics.
enum class Layer { one, two };

workspace::TileNumber edited_tile(const workspace::EditorState& state, Layer layer);

// "Layer 1" / "Layer 2": the edited tile, each pixel an 8 × 8 block in the current subpalette.
void render_tile_editor(const workspace::EditorState& state, Layer layer, TileEditorBuffer& buffer);

// The pixel (row, column) of the edited tile under a point, if the point lies on the editor.
std::optional<workspace::CellPosition> tile_editor_pixel_at(ClientPoint point);

// A stroke, from the left button's press to its release, is one action: the press opens it,
// the release closes it. What it does goes by the current tool (state.drawing.tool):
// - Pencil paints every pixel on the straight line between successive positions in one
//   editor; each position that reaches an editor after the pointer was elsewhere starts
//   afresh, without a line across the gap. The pixels the stroke paints in either editor
//   belong to its one paint action.
// - Line and Rectangle (outline or filled) show their shape from the pressed pixel to the
//   pointer while dragging in the editor pressed, and paint it at the release.
// - Fill fills the area of one colour under the press.
// - Eyedropper picks the colour under the press and under the drag.
// Each call refreshes only when the tile or the preview really changed.

// The left button went down over the editor: a new stroke.
ViewUpdate tile_editor_press(workspace::EditorState& state, Layer layer, ClientPoint point);
// The pointer moved over the editor, one call per reported position; a stroke pressed on
// another view paints with the pencil from the first position that reaches an editor. A
// position outside the editor counts as the pointer leaving it.
ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point, bool left_button_held);
// The drag went on over something other than a tile editor: the pencil's next position does
// not join the last one, nor does the next one painted in Arrange.
void tile_editor_stroke_left(workspace::EditorState& state);
// The left button went up, wherever it was: the stroke is done, and a line or rectangle is
// painted as its preview showed it.
ViewUpdate tile_editor_release(workspace::EditorState& state);

// The pixels a line or rectangle being dragged in this editor shows in the current colour.
workspace::PixelMask stroke_preview(const workspace::EditorState& state, Layer layer);

// The eyedropper: the colour index of the pixel under the pointer becomes the current colour.
ViewUpdate tile_editor_pick_colour(workspace::EditorState& state, Layer layer, ClientPoint point);

}  // namespace tessaloon::views
