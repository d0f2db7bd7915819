#pragma once

#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// The keys that move the current item of the view that has the key focus.
enum class NavigationKey { left, right, up, down, page_up, page_down, home, end };

// Tiles: left and right step through the tiles, wrapping to the next or previous row; up and
// down move by a row, Page Up and Page Down by 8 rows; Home and End go to tiles 0 and 511.
// Moves stop at the first and last tile. The marked block becomes the new tile alone.
ViewUpdate tile_sheet_key(workspace::EditorState& state, NavigationKey key);

// Palette: left and right step through the 16 colours, up and down move between the two rows,
// Home and End go to colours 0 and 15; the shell syncs the sliders.
ViewUpdate palette_strip_key(workspace::EditorState& state, NavigationKey key);

// Palette showing all subpalettes: left and right step through the colours of a row, up and
// down move to the subpalette above or below, Home and End go to the first and last of all 96.
// The shell shows the subpalette in its list and syncs the sliders.
ViewUpdate all_subpalettes_key(workspace::EditorState& state, NavigationKey key);

// Arrangements: up and down step through the arrangements, left and right move by a column of
// 4, Page Up and Page Down by a screen of 15 columns, Home and End go to arrangements 0 and 1023.
// The strip scrolls to keep the current arrangement in view.
ViewUpdate arrangements_strip_key(workspace::EditorState& state, NavigationKey key);

}  // namespace tessaloon::views
