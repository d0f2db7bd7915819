/*
 * Checks the geometry used for marks laid over the views: where grid lines fall, and which
 * rectangle belongs to a tile, colour or arrangement. Cell rectangles are passed back through the
 * matching hit tests, so the marked area and the area that responds to a press have to agree. Only
 * the arrangements strip depends on editor state, since its scroll position decides which
 * arrangements have a cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "view_fixture.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_sheet.hpp"
#include "views/view_grid.hpp"

namespace tessaloon::views {
namespace {

using workspace::ArrangementNumber;
using workspace::TileNumber;

// Gathers the reported positions in call order, so comparing the vectors checks the order of the
// lines as well as their places.
std::vector<int> grid_lines(GridSpacing spacing, int extent) {
    std::vector<int> lines;
    for_each_grid_line(spacing, extent, [&](int position) { lines.push_back(position); });
    return lines;
}

// The last position is included when the steps land on it.
std::vector<int> every(int step, int first, int last) {
    std::vector<int> positions;
    for (int p = first; p <= last; p += step) positions.push_back(p);
    return positions;
}

TEST(ViewGridTest, TileSheetLinesFallOnEveryTileBoundaryInside) {
    // Lines at 0 and at the full extent are left out, because they would lie on or beyond the
    // border: 512 pixels give 31 lines, not 33.
    EXPECT_EQ(grid_lines(kTileSheetGrid, kTileSheetSize.width), every(16, 16, 496));
    EXPECT_EQ(grid_lines(kTileSheetGrid, kTileSheetSize.height), every(16, 16, 240));
}

TEST(ViewGridTest, TileEditorLinesFallOnEveryPixelBoundaryInside) {
    EXPECT_EQ(grid_lines(kTileEditorGrid, kTileEditorSize.width), every(8, 8, 56));
}

TEST(ViewGridTest, ArrangeEditorLinesAreItsGapLines) {
    // Cells are 16 pixels wide with a one-pixel gap, so the lines repeat every 17 pixels.
    EXPECT_EQ(grid_lines(kArrangeEditorGrid, kArrangeEditorSize.width), (std::vector<int>{16, 33, 50}));
}

TEST(ViewGridTest, ArrangementsStripLinesSplitEachCellIntoTilesAndEndOnItsGapLine) {
    const std::vector<int> down = grid_lines(kArrangementsStripGrid, kArrangementsStripSize.height);
    // Each cell takes 33 pixels: three lines inside it at 8, 16 and 24, then the gap line at 32.
    // The next cell starts at 33, so its first line is at 41.
    EXPECT_EQ(down, (std::vector<int>{8, 16, 24, 32, 41, 49, 57, 65, 74, 82, 90, 98, 107, 115, 123}));
    const std::vector<int> across = grid_lines(kArrangementsStripGrid, kArrangementsStripSize.width);
    ASSERT_EQ(across.size(), std::size_t{15 * 4 - 1});  // the last gap line would be x = 494
    EXPECT_EQ(across.back(), 14 * 33 + 24);
}

using ViewMarksTest = ViewTest;

TEST_F(ViewMarksTest, EachTileAndColourHasTheCellThatAPressInsideChoosesIt) {
    for (int n = 0; n < workspace::kSheetTileCount; ++n) {
        const ClientRect cell = tile_sheet_cell(TileNumber{n});
        ASSERT_EQ(cell.size, (ClientSize{16, 16}));
        const ClientPoint last{cell.top_left.x + 15, cell.top_left.y + 15};
        ASSERT_EQ(tile_sheet_tile_at(cell.top_left), TileNumber{n});
        ASSERT_EQ(tile_sheet_tile_at(last), TileNumber{n});
    }
    for (int colour = 0; colour < workspace::kColoursPerSubpalette; ++colour) {
        const ClientRect swatch = palette_strip_swatch(colour);
        EXPECT_EQ(palette_strip_colour_at(swatch.top_left), colour);
        EXPECT_EQ(palette_strip_colour_at({swatch.top_left.x + 15, swatch.top_left.y + 15}), colour);
    }
}

TEST_F(ViewMarksTest, AnArrangementHasAStripCellOnlyWhileTheScrollPositionShowsIt) {
    state->selection.arrangement_scroll = 10;
    struct Case {
        int arrangement;
        bool shown;
        ClientPoint top_left;
    };
    // Cells run down each column of four before moving right. Scroll position 10 starts at
    // arrangement 40, so 45 is five cells on, in column 1 and row 1 at (33, 33). The 60 visible
    // cells end at 99.
    for (const Case c : {Case{39, false, {}}, Case{40, true, {0, 0}}, Case{43, true, {0, 99}}, Case{45, true, {33, 33}},
                         Case{99, true, {14 * 33, 99}}, Case{100, false, {}}}) {
        const std::optional<ClientRect> cell = strip_cell(*state, ArrangementNumber{c.arrangement});
        ASSERT_EQ(cell.has_value(), c.shown) << "arrangement " << c.arrangement;
        if (!cell) continue;
        EXPECT_EQ(cell->top_left, c.top_left) << "arrangement " << c.arrangement;
        EXPECT_EQ(cell->size, (ClientSize{32, 32}));
        EXPECT_EQ(strip_arrangement_at(*state, cell->top_left), ArrangementNumber{c.arrangement});
    }
}

}  // namespace
}  // namespace tessaloon::views
