#pragma once

#include "workspace/action_kind.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/pixel_mask.hpp"

namespace tessaloon::workspace {

// Paints `pixels` of tile n of the current tileset with the current colour: records of the
// open action when it is of `kind`, else one action of their own. Returns whether a pixel
// changed; nothing happens before an image is open.
bool paint_pixels(EditorState& state, ActionKind kind, TileNumber n, PixelMask pixels);

// The area of one colour around `start` (4-connected, inside the tile) takes the current
// colour, as one Fill action.
bool fill_area(EditorState& state, TileNumber n, CellPosition start);

}  // namespace tessaloon::workspace
