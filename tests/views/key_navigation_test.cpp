/*
 * Checks how the navigation keys move the selection in four views: the tile sheet, the palette
 * strip, the grid of all subpalettes and the arrangements strip. Each suite runs a table of cases.
 * A case puts a starting selection into the fixture's state, sends one key, and compares the
 * selection afterwards with the expected one. Where the returned update is checked, its expected
 * value is worked out from the case: a key that moves nothing must ask for nothing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "view_fixture.hpp"
#include "views/key_navigation.hpp"

namespace tessaloon::views {
namespace {

// Serves both the tile sheet and the palette strip. A case with `to` equal to `from` says that the
// key must have no effect. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores and must be unique in its suite.
struct KeyCase {
    std::string name;
    int from;
    NavigationKey key;
    int to;
};

// The test framework finds this by argument type and prints the case's name in its messages in
// place of the whole struct.
void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }

class TileSheetKeys : public ViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TileSheetKeys, MoveTheCurrentTile) {
    const KeyCase& c = GetParam();
    state->selection.tile = workspace::TileNumber{c.from};
    // A block is marked beforehand so that the test can tell whether moving drops it.
    state->selection.marked_block = {workspace::TileNumber{c.from}, 3, 3};
    const ViewUpdate update = tile_sheet_key(*state, c.key);
    EXPECT_EQ(state->selection.tile.value, c.to);
    EXPECT_EQ(update, c.to == c.from ? ViewUpdate::nothing : ViewUpdate::refresh_views);
    // After a move the current block must be the new tile alone, so the 3 by 3 mark is gone. When
    // the key stops at an edge, the mark is not checked.
    if (c.to != c.from) {
        EXPECT_EQ(workspace::current_block(state->selection), workspace::TileBlock{state->selection.tile});
    }
}

// The sheet is 16 rows of 32 tiles. Left and right step through the numbers, so 31 goes on to 32
// in the next row. Up and down move by 32 and do nothing if that leaves the sheet: 500 + 32 is
// past 511. A page is 8 rows, 256 tiles, but it stops at the edge row and keeps the column: 300 is
// row 9 column 12, so page down gives 15 * 32 + 12 = 492.
INSTANTIATE_TEST_SUITE_P(
    Keys, TileSheetKeys,
    ::testing::Values(KeyCase{"right", 40, NavigationKey::right, 41}, KeyCase{"left", 40, NavigationKey::left, 39},
                      KeyCase{"right_wraps_to_the_next_row", 31, NavigationKey::right, 32},
                      KeyCase{"left_wraps_to_the_previous_row", 32, NavigationKey::left, 31},
                      KeyCase{"left_stops_at_the_first_tile", 0, NavigationKey::left, 0},
                      KeyCase{"right_stops_at_the_last_tile", 511, NavigationKey::right, 511},
                      KeyCase{"down", 40, NavigationKey::down, 72}, KeyCase{"up", 40, NavigationKey::up, 8},
                      KeyCase{"up_stops_at_the_top_row", 8, NavigationKey::up, 8},
                      KeyCase{"down_stops_at_the_bottom_row", 500, NavigationKey::down, 500},
                      KeyCase{"page_down_eight_rows", 40, NavigationKey::page_down, 296},
                      KeyCase{"page_down_to_the_last_row", 300, NavigationKey::page_down, 492},
                      KeyCase{"page_up_to_the_first_row", 200, NavigationKey::page_up, 8},
                      KeyCase{"home", 300, NavigationKey::home, 0}, KeyCase{"end", 3, NavigationKey::end, 511}),
    [](const auto& test) { return test.param.name; });

class PaletteStripKeys : public ViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PaletteStripKeys, MoveTheCurrentColour) {
    const KeyCase& c = GetParam();
    state->selection.colour = c.from;
    const ViewUpdate update = palette_strip_key(*state, c.key);
    EXPECT_EQ(state->selection.colour, c.to);
    // The sliders show the current colour, so a move here has to set them again as well as redraw.
    EXPECT_EQ(update, c.to == c.from ? ViewUpdate::nothing : ViewUpdate::sync_sliders_and_refresh_views);
}

// Two rows of eight: down adds 8 (2 to 10), up takes 8 away (13 to 5), and right runs on from 7 to
// 8 but stops at 15.
INSTANTIATE_TEST_SUITE_P(Keys, PaletteStripKeys,
                         ::testing::Values(KeyCase{"right", 3, NavigationKey::right, 4},
                                           KeyCase{"right_wraps_to_the_second_row", 7, NavigationKey::right, 8},
                                           KeyCase{"right_stops_at_15", 15, NavigationKey::right, 15},
                                           KeyCase{"down", 2, NavigationKey::down, 10},
                                           KeyCase{"down_stops_at_the_second_row", 10, NavigationKey::down, 10},
                                           KeyCase{"up", 13, NavigationKey::up, 5},
                                           KeyCase{"home", 9, NavigationKey::home, 0},
                                           KeyCase{"end", 1, NavigationKey::end, 15}),
                         [](const auto& test) { return test.param.name; });

// Both the subpalette and the colour are given before and after, since Home and End can change the
// two at once.
struct SwatchKeyCase {
    std::string name;
    int subpalette;
    int colour;
    NavigationKey key;
    int subpalette_after;
    int colour_after;
};

void PrintTo(const SwatchKeyCase& test, std::ostream* out) { *out << test.name; }

class AllSubpalettesKeys : public ViewTest, public ::testing::WithParamInterface<SwatchKeyCase> {};

TEST_P(AllSubpalettesKeys, MoveThroughColoursAndSubpalettes) {
    const SwatchKeyCase& c = GetParam();
    state->selection.subpalette = c.subpalette;
    state->selection.colour = c.colour;
    const ViewUpdate update = all_subpalettes_key(*state, c.key);
    EXPECT_EQ(state->selection.subpalette, c.subpalette_after);
    EXPECT_EQ(state->selection.colour, c.colour_after);
    // A change in either one counts as a move, and the update then also asks for the subpalette to
    // be shown.
    const bool moved = c.subpalette_after != c.subpalette || c.colour_after != c.colour;
    EXPECT_EQ(update, moved ? ViewUpdate::show_subpalette_and_sync_sliders : ViewUpdate::nothing);
}

// Each of the six subpalettes is a row of 16 colours. Unlike in the tile sheet, left and right
// stop at the ends of the row: colour 15 of subpalette 2 does not lead on to subpalette 3. Home
// and End go to the corners of the whole grid, (0, 0) and (5, 15), and not to the ends of the
// current row.
INSTANTIATE_TEST_SUITE_P(
    Keys, AllSubpalettesKeys,
    ::testing::Values(SwatchKeyCase{"right", 2, 3, NavigationKey::right, 2, 4},
                      SwatchKeyCase{"right_stops_at_the_row_end", 2, 15, NavigationKey::right, 2, 15},
                      SwatchKeyCase{"left_stops_at_the_row_start", 2, 0, NavigationKey::left, 2, 0},
                      SwatchKeyCase{"down_to_the_next_subpalette", 2, 7, NavigationKey::down, 3, 7},
                      SwatchKeyCase{"down_stops_at_the_last", 5, 7, NavigationKey::down, 5, 7},
                      SwatchKeyCase{"up_to_the_previous_subpalette", 1, 9, NavigationKey::up, 0, 9},
                      SwatchKeyCase{"home", 4, 4, NavigationKey::home, 0, 0},
                      SwatchKeyCase{"end", 0, 1, NavigationKey::end, 5, 15}),
    [](const auto& test) { return test.param.name; });

// The scroll values count columns of the strip, not arrangements or pixels.
struct StripKeyCase {
    std::string name;
    int from;
    int scroll;
    NavigationKey key;
    int to;
    int scroll_after;
};

void PrintTo(const StripKeyCase& test, std::ostream* out) { *out << test.name; }

class ArrangementsStripKeys : public ViewTest, public ::testing::WithParamInterface<StripKeyCase> {};

TEST_P(ArrangementsStripKeys, MoveTheCurrentArrangementAndKeepItInView) {
    const StripKeyCase& c = GetParam();
    state->selection.arrangement = workspace::ArrangementNumber{c.from};
    state->selection.arrangement_scroll = c.scroll;
    arrangements_strip_key(*state, c.key);
    EXPECT_EQ(state->selection.arrangement.value, c.to);
    EXPECT_EQ(state->selection.arrangement_scroll, c.scroll_after);
}

// A column holds 4 arrangements and 15 columns show at once. Right from 58 gives 62, in column 15,
// so a view of columns 0 to 14 must scroll by one. Left from 41 gives 37, in column 9, just before
// a view starting at 10. Page down moves 15 * 4 = 60: from 4 to 64, in column 16, which needs
// scroll 2. The last column is 255, so the scroll ends at 255 - 14 = 241.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrangementsStripKeys,
    ::testing::Values(StripKeyCase{"down_the_column", 5, 0, NavigationKey::down, 6, 0},
                      StripKeyCase{"down_into_the_next_column", 7, 0, NavigationKey::down, 8, 0},
                      StripKeyCase{"right_by_a_column", 5, 0, NavigationKey::right, 9, 0},
                      StripKeyCase{"right_past_the_view_scrolls", 58, 0, NavigationKey::right, 62, 1},
                      StripKeyCase{"left_before_the_view_scrolls", 41, 10, NavigationKey::left, 37, 9},
                      StripKeyCase{"up_stops_at_0", 0, 0, NavigationKey::up, 0, 0},
                      StripKeyCase{"end_scrolls_to_the_last_screen", 3, 0, NavigationKey::end, 1023, 241},
                      StripKeyCase{"home_scrolls_to_the_start", 700, 170, NavigationKey::home, 0, 0},
                      StripKeyCase{"page_down_a_screen", 4, 0, NavigationKey::page_down, 64, 2}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessaloon::views
