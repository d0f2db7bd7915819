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

// A press or a move of the pointer over the editor. With the left button held it paints the
// pixel under the pointer in the current colour; a stroke is one call per reported position.
// Refreshes only when a pixel really changed.
ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point, bool left_button_held);

// The eyedropper: the colour index of the pixel under the pointer becomes the current colour.
ViewUpdate tile_editor_pick_colour(workspace::EditorState& state, Layer layer, ClientPoint point);

}  // namespace tessaloon::views
