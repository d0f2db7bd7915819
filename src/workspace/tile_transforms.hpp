#pragma once

#include "workspace/action_kind.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

// The Tile submenu's changes of one whole tile. Shifts move every pixel one place and bring
// the one pushed off the edge back in at the other side.
enum class TileTransform {
    flip_horizontally,
    flip_vertically,
    rotate_clockwise,
    rotate_counter_clockwise,
    shift_left,
    shift_right,
    shift_up,
    shift_down,
    clear,
};

// The name of the action a transform makes, for Undo and Redo.
ActionKind transform_action(TileTransform transform);

// The tile after the transform; Clear gives a tile of colour 0.
TileCopy transformed_tile(TileBytes tile, TileTransform transform);

// Transforms tile n of the current tileset as one action named after the transform. False
// when the tile stayed as it was, or before an image is open.
bool transform_tile(EditorState& state, TileNumber n, TileTransform transform);

// Flips the block as one picture, as one Flip action: the order of its tiles is mirrored and
// each tile flipped. `flip` is flip_horizontally or flip_vertically.
bool flip_block(EditorState& state, TileBlock block, TileTransform flip);

}  // namespace tessaloon::workspace
