#pragma once

#include <optional>
#include <string>

#include "scene/tile_usage.hpp"
#include "views/view_geometry.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::scene {

// A pixel of the current arrangement's 32 × 32 block, from its top-left corner.
struct BlockPixel {
    int x = 0;
    int y = 0;
};

enum class CopyFirst { no, when_shared };

struct ArrangePaintResult {
    bool changed = false;
    // The tile painted and how many arrangements use it, for "tile 37 is shared by 4 arrangements".
    workspace::TileNumber tile;
    int arrangements_using = 0;
    // A private copy was asked for, but no free slot could hold the tile.
    bool no_free_slot = false;
};

// Paints the block pixel through the cell's entry: the tile pixel the entry shows there, with
// the cell's flips undone, takes the current colour index (which the cell's subpalette shows).
// With CopyFirst::when_shared a tile other arrangements use too is first copied, both halves,
// into the lowest free slot that can hold it, and the current arrangement's cells that name it
// are moved to the copy. Each change is a record of the open paint action, as strokes in the
// tile editors are.
ArrangePaintResult paint_in_arrangement(workspace::EditorState& state, const TileUsage& usage, BlockPixel pixel,
                                        CopyFirst copy);

// The block pixel a point of the Arrange editor shows; none on a gap line or off the editor.
std::optional<BlockPixel> arrange_editor_block_pixel(views::ClientPoint point);

// A stroke in the Arrange editor, as strokes in the tile editors go: the press opens a paint
// action and paints, each move with the button held paints into the open action (opening one
// when the stroke began elsewhere) every pixel of the straight line from the stroke's newest
// block pixel, and the release that ends every stroke closes it. Nothing is painted on a gap
// line or off the block's pixels; a drag that went over another view meanwhile
// (views::tile_editor_stroke_left) starts its line afresh.
std::optional<ArrangePaintResult> arrange_paint_press(workspace::EditorState& state, const TileUsage& usage,
                                                      views::ClientPoint point, CopyFirst copy);
std::optional<ArrangePaintResult> arrange_paint_drag(workspace::EditorState& state, const TileUsage& usage,
                                                     views::ClientPoint point, CopyFirst copy);

// "tile 37 is shared by 4 arrangements", or nothing when only one arrangement uses it; "no free
// slot for a private copy of tile 37" when a copy was asked for and could not be made.
std::string arrange_paint_text(const ArrangePaintResult& result);

}  // namespace tessaloon::scene
