/*
 * Moves the current tile, colour or arrangement by keyboard. The handlers pass their present
 * position and the layout of their view to moved, which returns the new position within range. If
 * it equals the old one they report that nothing happened, which avoids a needless refresh;
 * otherwise they write the selection and name the update the shell has to carry out. The view with
 * all subpalettes treats left and right itself, because its rows are separate subpalettes.
 */
#include "views/key_navigation.hpp"

#include <algorithm>

#include "views/view_geometry.hpp"
#include "workspace/selection.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile_block.hpp"

namespace tessaloon::views {

namespace {

constexpr int kRowsPerPage = 8;
static_assert(kTileSheetColumns == workspace::kSheetColumns);

// How far a key moves through `count` items laid out `line` to a line and `page` to a page;
// `home` and `end` reach the ends. The result stays inside 0..count − 1.
struct Steps {
    int item;
    int line;
    int page;
};

// Needs a current position inside 0..count - 1 and a page that is a whole number of lines. The
// backward walk at the end then meets the current position at the latest, so it terminates within
// range.
int moved(int current, int count, NavigationKey key, Steps steps) {
    int next = current;
    switch (key) {
    case NavigationKey::left: next = current - steps.item; break;
    case NavigationKey::right: next = current + steps.item; break;
    case NavigationKey::up: next = current - steps.line; break;
    case NavigationKey::down: next = current + steps.line; break;
    case NavigationKey::page_up: next = current - steps.page; break;
    case NavigationKey::page_down: next = current + steps.page; break;
    // Home and end go to the very first and last item, whatever column the current one is in.
    case NavigationKey::home: return 0;
    case NavigationKey::end: return count - 1;
    }
    // A sideways step past either end is dropped whole. Within the range it may run on into the
    // next line, since items are numbered straight through.
    if (key == NavigationKey::left || key == NavigationKey::right) return next < 0 || next >= count ? current : next;
    // A page that would run past an end goes as many lines as there are, keeping the column.
    const int line = next < current ? -steps.line : steps.line;
    while (next < 0 || next >= count) next -= line;
    return next;
}

}  // namespace

ViewUpdate tile_sheet_key(workspace::EditorState& state, NavigationKey key) {
    const int tile = moved(state.selection.tile.value, workspace::kSheetTileCount, key,
                           {1, kTileSheetColumns, kTileSheetColumns * kRowsPerPage});
    if (tile == state.selection.tile.value) return ViewUpdate::nothing;
    state.selection.tile = workspace::TileNumber{tile};
    // The marked block shrinks to the new tile, so that no block is left behind around the old
    // one.
    state.selection.marked_block = workspace::TileBlock{state.selection.tile};
    return ViewUpdate::refresh_views;
}

ViewUpdate palette_strip_key(workspace::EditorState& state, NavigationKey key) {
    // Page and line are the same length here, so the page keys act like up and down.
    const int colour = moved(state.selection.colour, workspace::kColoursPerSubpalette, key,
                             {1, kPaletteStripColumns, kPaletteStripColumns});
    if (colour == state.selection.colour) return ViewUpdate::nothing;
    state.selection.colour = colour;
    return ViewUpdate::sync_sliders_and_refresh_views;
}

ViewUpdate all_subpalettes_key(workspace::EditorState& state, NavigationKey key) {
    const int per_row = workspace::kColoursPerSubpalette;
    const int current = state.selection.subpalette * per_row + state.selection.colour;
    // Zero stands for the keys that are not sideways; those go to moved below.
    const int step_within_row = key == NavigationKey::left ? -1 : key == NavigationKey::right ? 1 : 0;
    int swatch = current;
    if (step_within_row != 0) {
        const int colour = state.selection.colour + step_within_row;
        // Swatches are numbered through all rows, so a plain step right from colour 15 of
        // subpalette 0 would land on 16, the first colour of subpalette 1. Testing the colour
        // alone stops the move at the row's edge.
        if (colour >= 0 && colour < per_row) swatch = current + step_within_row;
    } else {
        swatch = moved(current, workspace::kWorkingPaletteSize, key, {1, per_row, per_row});
    }
    if (swatch == current) return ViewUpdate::nothing;
    // Splits the number again: swatch 37 is colour 5 of subpalette 2.
    state.selection.colour = swatch % per_row;
    workspace::select_subpalette(state, swatch / per_row);
    return ViewUpdate::show_subpalette_and_sync_sliders;
}

ViewUpdate arrangements_strip_key(workspace::EditorState& state, NavigationKey key) {
    // Down a column the arrangements count up one by one; across, a column holds four.
    const int arrangement = moved(state.selection.arrangement.value, workspace::kArrangementsPerTileset, key,
                                  {kArrangementsStripRows, 1, kArrangementsStripRows * kArrangementsStripColumns});
    if (arrangement == state.selection.arrangement.value) return ViewUpdate::nothing;
    state.selection.arrangement = workspace::ArrangementNumber{arrangement};
    const int column = arrangement / kArrangementsStripRows;
    int& scroll = state.selection.arrangement_scroll;
    // Scrolls just far enough to bring the column into view: with 15 columns, going from scroll 0
    // to column 20 gives scroll 6. A column already in view leaves the scroll position alone.
    scroll = std::clamp(scroll, column - kArrangementsStripColumns + 1, column);
    // Keeps the result within the scroll bar's range even if the position was outside it before.
    scroll = std::clamp(scroll, 0, workspace::kLastArrangementScroll);
    return ViewUpdate::refresh_views;
}

}  // namespace tessaloon::views
