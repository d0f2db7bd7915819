#pragma once

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Tiles": tiles 0..511 of the current tileset in 16 rows of 32, each pixel a 2 × 2 block,
// all drawn with the current subpalette.
void render_tile_sheet(const workspace::EditorState& state, TileSheetBuffer& buffer);

// The left button went down: the tile under the pointer becomes the current tile, also
// before any image is open.
ViewUpdate tile_sheet_press(workspace::EditorState& state, ClientPoint point);

}  // namespace tessaloon::views
