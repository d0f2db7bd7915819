#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Tiles": tiles 0..511 of the current tileset in 16 rows of 32, each pixel a 2 × 2 block,
// all drawn with the current subpalette.
void render_tile_sheet(const workspace::EditorState& state, TileSheetBuffer& buffer);

// The tile under a point of the sheet, if the point lies on it.
std::optional<workspace::TileNumber> tile_sheet_tile_at(ClientPoint point);
// The 16 × 16 cell that shows a tile.
ClientRect tile_sheet_cell(workspace::TileNumber tile);

// The left button went down: the tile under the pointer becomes the current tile, also
// before any image is open, and the block marked is that tile alone.
ViewUpdate tile_sheet_press(workspace::EditorState& state, ClientPoint point);

// A Shift+drag that began with a press: the block from the current tile to the tile under
// the pointer is marked, for Copy, Cut, Paste and the flips.
ViewUpdate tile_sheet_mark_block(workspace::EditorState& state, ClientPoint point);

// The cells of the marked block, when it holds the current tile.
ClientRect tile_sheet_block_rect(const workspace::EditorState& state);

}  // namespace tessaloon::views
