#pragma once

#include "views/view_geometry.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {

// Where a view's grid lines fall along one axis: after every `step` pixels within each cell of
// `pitch` pixels, `lines_per_cell` times, that is at pitch × i + step × j for j = 1..lines_per_cell.
// A line is the client pixel column (or row) it lies on, the first one of the next tile or the
// gap line that ends a cell.
struct GridSpacing {
    int pitch = 1;
    int step = 1;
    int lines_per_cell = 1;
};

// Tile boundaries in Tiles, Arrangements and Arrange; pixel boundaries in the tile editors.
inline constexpr GridSpacing kTileSheetGrid{kTileSheetPitch, kTileSheetPitch, 1};
inline constexpr GridSpacing kTileEditorGrid{kTileEditorPitch, kTileEditorPitch, 1};
// Each arrangement cell holds 4 tiles of 8 pixels across and ends in its gap line.
inline constexpr GridSpacing kArrangementsStripGrid{kArrangementsStripPitch, workspace::kTileSide, 4};
// Each entry is a 16-pixel tile followed by its gap line.
inline constexpr GridSpacing kArrangeEditorGrid{kArrangeEditorPitch, kArrangeEditorPitch - 1, 1};

// Calls line(position) for each grid line strictly inside 0..extent, in increasing order; the
// view's own edges get none.
template <typename Line>
void for_each_grid_line(GridSpacing spacing, int extent, Line&& line) {
    for (int cell = 0; cell < extent; cell += spacing.pitch) {
        for (int j = 1; j <= spacing.lines_per_cell; ++j) {
            const int position = cell + spacing.step * j;
            if (position > 0 && position < extent) line(position);
        }
    }
}

}  // namespace tessaloon::views
