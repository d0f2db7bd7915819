/*
 * Moves the selection to the next or previous arrangement that uses the current tile and scrolls
 * its column into view; when the search finds none, it returns before the state is touched.
 */
#include "scene/next_use.hpp"

#include <algorithm>

#include "views/view_geometry.hpp"

namespace tessaloon::scene {

std::optional<workspace::ArrangementNumber> go_to_next_use(workspace::EditorState& state, const TileUsage& usage,
                                                           SearchDirection direction) {
    workspace::Selection& selection = state.selection;
    const auto next =
        usage.next_use(selection.tileset, TileUnit{selection.tile.value}, selection.arrangement, direction);
    if (!next) return std::nullopt;
    selection.arrangement = *next;
    // The strip is filled column by column, so dividing by its rows gives the column.
    const int column = next->value / views::kArrangementsStripRows;
    int& scroll = selection.arrangement_scroll;
    if (column < scroll) scroll = column;
    if (column >= scroll + views::kArrangementsStripColumns) scroll = column - views::kArrangementsStripColumns + 1;
    scroll = std::clamp(scroll, 0, workspace::kLastArrangementScroll);
    return next;
}

}  // namespace tessaloon::scene
