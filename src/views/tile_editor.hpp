#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"

namespace tessaloon::views {

// Layer 1 shows the current tile; Layer 2 the tile 512 places further on in the same graphics.
enum class Layer { one, two };

workspace::TileNumber edited_tile(const workspace::EditorState& state, Layer layer);

// "Layer 1" / "Layer 2": the edited tile, each pixel an 8 × 8 block in the current subpalette.
void render_tile_editor(const workspace::EditorState& state, Layer layer, TileEditorBuffer& buffer);

// The pixel (row, column) of the edited tile under a point, if the point lies on the editor.
std::optional<workspace::CellPosition> tile_editor_pixel_at(ClientPoint point);

// A stroke, from the left button's press to its release, is one paint action: the press
// opens it, every pixel the stroke paints in either editor belongs to it, the release closes
// it. Each call refreshes only when a pixel really changed.

// The left button went down over the editor: a new stroke, painting the pixel under it.
ViewUpdate tile_editor_press(workspace::EditorState& state, Layer layer, ClientPoint point);
// The pointer moved over the editor. With the left button held it paints the pixel under it
// in the current colour, one call per reported position; a stroke pressed on another view
// opens its action at the first position that reaches an editor.
ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point, bool left_button_held);
// The left button went up, wherever it was: the stroke is done.
void tile_editor_release(workspace::EditorState& state);

// The eyedropper: the colour index of the pixel under the pointer becomes the current colour.
ViewUpdate tile_editor_pick_colour(workspace::EditorState& state, Layer layer, ClientPoint point);

}  // namespace tessaloon::views
