/*
 * Covers how one tilemap entry becomes pixels, and then the two views built from such entries: a
 * scrolling strip of arrangements and an editor for the selected one. The drawing tests use a
 * patterned tile to expose flips and palette choice. The view tests start from a tileset in which
 * an arrangement's number can be told from its colour, so one sampled pixel proves which
 * arrangement was drawn. Scrolling and presses act on the shared editor state, and the tests read
 * back the selection, the tileset entries and the undo history.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "view_fixture.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/tilemap_entry_drawing.hpp"

namespace tessaloon::views {
namespace {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::TilemapEntry;
using workspace::TileNumber;

constexpr std::uint32_t kBlack = 0;

// Packs the tile from bit 0, the palette number from bit 10, and the flips in bits 14 and 15.
// Nothing is masked, so a tile above 1023 would spill into the palette number. Palette numbers 2
// to 7 stand for subpalettes 0 to 5: entry_value(300, 4, true) is 0x512C and draws with subpalette
// 2.
std::uint16_t entry_value(int tile, int palette_number, bool horizontal_flip = false, bool vertical_flip = false) {
    return static_cast<std::uint16_t>(tile | (palette_number << 10) | (horizontal_flip ? 0x4000 : 0) |
                                      (vertical_flip ? 0x8000 : 0));
}

// Solid tiles 0..15 in colours 0..15, and every cell of arrangement a drawn with tile a % 16
// and palette number 2 + (a / 16) % 6, so 96 consecutive arrangements all look different.
class ArrangementViewTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        for (int n = 0; n < 16; ++n) fill_tile(TileNumber{n}, n);
        for (int a = 0; a < workspace::kArrangementsPerTileset; ++a) {
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    tileset().set_entry(ArrangementNumber{a}, {r, c},
                                        TilemapEntry{entry_value(a % 16, 2 + (a / 16) % 6)});
                }
            }
        }
    }

    // Undoes the numbering set up above: arrangement 700 uses tile 12 and palette number 3, so it
    // looks like colour 12 of subpalette 1.
    static std::uint32_t look_of(int arrangement) { return colour((arrangement / 16) % 6, arrangement % 16); }
};

using TilemapEntryDrawingTest = ViewTest;
using ArrangementsStripTest = ArrangementViewTest;
using ArrangeEditorTest = ArrangementViewTest;

TEST_F(TilemapEntryDrawingTest, DrawsTheTileWithItsFlipsAndItsPaletteNumber) {
    paint_pattern(TileNumber{291});
    struct Case {
        std::uint16_t entry;
        int subpalette;
        bool horizontal_flip;
        bool vertical_flip;
    };
    // All of these entries name tile 291, which is 0x123 in the low nine bits. 0x1D23 holds
    // palette number 7 and so subpalette 5. 0x2B23 equals 0x0923 with bits 9 and 13 set and must
    // look the same.
    for (const Case& c : {Case{0x0923, 0, false, false}, Case{0x4923, 0, true, false}, Case{0x8923, 0, false, true},
                          Case{0xC923, 0, true, true}, Case{0x1D23, 5, false, false},
                          // Bits 9 and 13 play no part in drawing.
                          Case{0x2B23, 0, false, false}}) {
        PixelBuffer<20, 20> buffer;
        draw_tilemap_entry(tileset(), state->working_palette, TilemapEntry{c.entry}, buffer.surface(), {2, 3}, 2);
        for (int r = 0; r < 8; ++r) {
            for (int col = 0; col < 8; ++col) {
                // The loop walks the tile's own pixels and works out where each one lands. With a
                // horizontal flip, column 0 is shown at column 7, so its x is 2 + 2 * 7 = 16.
                const int shown_row = c.vertical_flip ? 7 - r : r;
                const int shown_column = c.horizontal_flip ? 7 - col : col;
                const std::uint32_t expected = colour(c.subpalette, pattern_index(r, col));
                const int x = 2 + 2 * shown_column;
                const int y = 3 + 2 * shown_row;
                ASSERT_EQ(buffer.at(x, y), expected) << std::hex << c.entry << std::dec << " " << r << "," << col;
                // The opposite corner of the 2 × 2 block shows that the pixel was really enlarged.
                ASSERT_EQ(buffer.at(x + 1, y + 1), expected) << std::hex << c.entry;
            }
        }
        // At scale 2 from (2, 3) the tile covers x 2 to 17 and y 3 to 18, so these points lie just
        // beyond its left, right and lower edges.
        EXPECT_EQ(buffer.at(1, 3), kBlack);
        EXPECT_EQ(buffer.at(18, 3), kBlack);
        EXPECT_EQ(buffer.at(2, 19), kBlack);
    }
}

TEST_F(TilemapEntryDrawingTest, PaletteNumbersZeroAndOneDrawBlack) {
    fill_tile(TileNumber{7}, 9);
    for (const std::uint16_t entry : {entry_value(7, 0), entry_value(7, 1, true, true)}) {
        PixelBuffer<8, 8> buffer;
        // Starting from a colour other than black shows that the drawing writes black and does not
        // merely skip the tile.
        buffer.pixels.fill(0x00ABCDEF);
        draw_tilemap_entry(tileset(), state->working_palette, TilemapEntry{entry}, buffer.surface(), {0, 0}, 1);
        for (const std::uint32_t pixel : buffer.pixels) ASSERT_EQ(pixel, kBlack) << std::hex << entry;
    }
}

TEST_F(TilemapEntryDrawingTest, ATileReachingPastTheBufferIsClippedToIt) {
    fill_tile(TileNumber{1}, 4);
    PixelBuffer<10, 10> buffer;
    // The tile would cover x 6 to 21 and y -5 to 10, so it crosses the top, right and bottom edges
    // of the buffer.
    draw_tilemap_entry(tileset(), state->working_palette, TilemapEntry{entry_value(1, 2)}, buffer.surface(), {6, -5},
                       2);
    EXPECT_EQ(buffer.at(6, 0), colour(0, 4));
    EXPECT_EQ(buffer.at(9, 9), colour(0, 4));
    EXPECT_EQ(buffer.at(5, 0), kBlack);
}

TEST_F(ArrangementsStripTest, ShowsFourConsecutiveArrangementsInEachColumnFromTheScrollPosition) {
    struct Case {
        int scroll;
        int strip_column;
        int strip_row;
        int arrangement;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0, 0},
                                           {0, 0, 1, 1},
                                           {0, 1, 0, 4},
                                           {0, 14, 3, 59},
                                           {241, 0, 0, 964},
                                           {241, 14, 0, 1020},
                                           {241, 14, 3, 1023},
                                           {100, 3, 2, 414}}) {
        state->selection.arrangement_scroll = c.scroll;
        ArrangementsStripBuffer buffer;
        render_arrangements_strip(*state, buffer);
        // Cells are 32 pixels wide with a one-pixel gap, hence the step of 33. The arrangement is
        // 4 * (scroll + column) + row: scroll 100, column 3, row 2 gives 414. Scroll 241 is the
        // last position, as its column 14 ends at arrangement 1023.
        const int left = 33 * c.strip_column;
        const int top = 33 * c.strip_row;
        for (const ClientPoint p :
             {ClientPoint{left, top}, ClientPoint{left + 31, top + 31}, ClientPoint{left + 17, top + 9}}) {
            EXPECT_EQ(buffer.at(p.x, p.y), look_of(c.arrangement))
                << "scroll " << c.scroll << " at " << p.x << "," << p.y;
        }
    }
}

TEST_F(ArrangementsStripTest, LeavesTheGapLinesAndTheUnseenColumnBlack) {
    state->selection.arrangement_scroll = 17;
    ArrangementsStripBuffer buffer;
    render_arrangements_strip(*state, buffer);
    for (int y = 0; y < 131; ++y) {
        for (int j = 0; j < 15; ++j) ASSERT_EQ(buffer.at(33 * j + 32, y), kBlack) << j << "," << y;
        // The buffer has room for a sixteenth column, starting at 33 * 15 = 495, but it stays
        // black.
        for (int x = 495; x < 527; ++x) ASSERT_EQ(buffer.at(x, y), kBlack) << x << "," << y;
    }
    for (int x = 0; x < 527; ++x) {
        for (int i = 0; i < 3; ++i) ASSERT_EQ(buffer.at(x, 33 * i + 32), kBlack) << x << "," << i;
    }
}

TEST(StripScroll, MovesOneColumnPerLineOrPageAndFollowsTheTrackedThumb) {
    struct Case {
        int position;
        ScrollRequest request;
        int thumb;
        int expected;
    };
    auto state = std::make_unique<workspace::EditorState>();
    // Line and page requests both move by one column, and the result is held to 0 to 241. Only
    // thumb_track reads the thumb value; thumb_position leaves the scroll where it is.
    for (const Case& c : std::vector<Case>{
             {0, ScrollRequest::line_left, 0, 0},
             {10, ScrollRequest::line_left, 0, 9},
             {241, ScrollRequest::line_right, 0, 241},
             {240, ScrollRequest::line_right, 0, 241},
             {10, ScrollRequest::page_left, 0, 9},
             {10, ScrollRequest::page_right, 0, 11},
             {241, ScrollRequest::page_right, 0, 241},
             {10, ScrollRequest::thumb_track, 200, 200},
             {10, ScrollRequest::thumb_position, 200, 10},
             {10, ScrollRequest::other, 200, 10},
             {10, ScrollRequest::thumb_track, 256, 241},
             {10, ScrollRequest::thumb_track, -1, 0},
         }) {
        state->selection.arrangement_scroll = c.position;
        state->selection.arrangement = ArrangementNumber{33};
        // A repaint is requested even when the position was already at its limit and did not move.
        EXPECT_EQ(strip_scroll(*state, c.request, c.thumb), ViewUpdate::repaint_strip);
        EXPECT_EQ(state->selection.arrangement_scroll, c.expected)
            << "position " << c.position << " request " << int(c.request) << " thumb " << c.thumb;
        // Scrolling moves the window only; the selected arrangement stays selected even when it is
        // out of sight.
        EXPECT_EQ(state->selection.arrangement.value, 33);
    }
}

TEST_F(ArrangementsStripTest, PressChoosesTheArrangementUnderThePointer) {
    struct Case {
        int scroll;
        ClientPoint point;
        int arrangement;
    };
    // The gap after a cell belongs to that cell, so 32 still chooses arrangement 0 and 33 moves
    // on. At scroll 5, the point (70, 70) is column 2, row 2, giving 4 * (5 + 2) + 2 = 30.
    for (const Case& c : std::vector<Case>{{0, {0, 0}, 0},
                                           {0, {32, 32}, 0},
                                           {0, {33, 0}, 4},
                                           {0, {0, 33}, 1},
                                           {0, {493, 130}, 59},
                                           {241, {493, 130}, 1023},
                                           {5, {70, 70}, 30}}) {
        state->selection.arrangement_scroll = c.scroll;
        EXPECT_EQ(strip_press(*state, c.point), ViewUpdate::refresh_views);
        EXPECT_EQ(state->selection.arrangement.value, c.arrangement) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ArrangementsStripTest, PointsOutsideTheShownCellsAreDropped) {
    state->selection.arrangement_scroll = 241;
    // The gap rule stops at the outer edge: x 494 follows the last shown column and is dropped, as
    // is x 526 in the black sixteenth column.
    for (const ClientPoint point : {ClientPoint{494, 0}, ClientPoint{526, 130}, ClientPoint{0, 131}, ClientPoint{-1, 0},
                                    ClientPoint{0, -1}, ClientPoint{65535, 65535}}) {
        // Reset for each point, so that a wrong selection made by one point cannot hide behind the
        // next.
        state->selection.arrangement = ArrangementNumber{12};
        EXPECT_EQ(strip_press(*state, point), ViewUpdate::nothing) << point.x << "," << point.y;
        EXPECT_EQ(state->selection.arrangement.value, 12);
    }
}

TEST_F(ArrangeEditorTest, ShowsTheCurrentArrangementAtTwiceTheSizeWithBlackGaps) {
    const ArrangementNumber a{700};
    state->selection.arrangement = a;
    paint_pattern(TileNumber{300});
    tileset().set_entry(a, {1, 2}, TilemapEntry{entry_value(300, 4, true, false)});

    ArrangeEditorBuffer buffer;
    render_arrange_editor(*state, buffer);

    // Cell (1, 2) starts at (34, 17); its top-left pixel is the tile's column 7 (mirrored).
    EXPECT_EQ(buffer.at(34, 17), colour(2, pattern_index(0, 7)));
    EXPECT_EQ(buffer.at(35, 18), colour(2, pattern_index(0, 7)));
    // The last pixel of the cell, 15 further on in both directions, shows the tile's row 7 and,
    // through the mirroring, its column 0.
    EXPECT_EQ(buffer.at(49, 32), colour(2, pattern_index(7, 0)));
    EXPECT_EQ(buffer.at(0, 0), look_of(700));
    EXPECT_EQ(buffer.at(66, 66), look_of(700));
    for (int i = 0; i < 67; ++i) {
        // Cells are 16 pixels wide and start every 17, which puts the gaps at 16, 33 and 50 and
        // makes the editor 67 pixels wide.
        for (const int gap : {16, 33, 50}) {
            ASSERT_EQ(buffer.at(gap, i), kBlack) << gap << "," << i;
            ASSERT_EQ(buffer.at(i, gap), kBlack) << i << "," << gap;
        }
    }
}

TEST_F(ArrangeEditorTest, LeftPressPlacesTheCurrentTileWithTheCurrentSubpalette) {
    state->selection.arrangement = ArrangementNumber{9};
    state->selection.tile = TileNumber{300};
    state->selection.subpalette = 5;
    struct Case {
        ClientPoint point;
        CellPosition cell;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 0}, {0, 0}}, {{16, 16}, {0, 0}}, {{17, 0}, {0, 1}}, {{40, 20}, {1, 2}}, {{66, 66}, {3, 3}}}) {
        // The old entry has both flips and other tile and palette bits set, so the check below
        // proves that a press replaces the whole entry instead of merging into it.
        tileset().set_entry(ArrangementNumber{9}, c.cell, TilemapEntry{0xC3FF});
        EXPECT_EQ(arrange_editor_press(*state, PointerButton::left, c.point, false), ViewUpdate::refresh_views);
        // Tile 300 is 0x12C, and subpalette 5 is stored as palette number 7, or 0x1C00, which
        // together make 0x1D2C with no flips.
        EXPECT_EQ(tileset().entry(ArrangementNumber{9}, c.cell), TilemapEntry{0x1D2C}) << c.point.x << "," << c.point.y;
    }
    // Each press is an undo step of its own.
    EXPECT_EQ(state->undo_history.size(), 5);
    EXPECT_TRUE(tileset().arrangements_modified);
}

TEST_F(ArrangeEditorTest, RightPressesCycleTheFlipsBackToTheFirstEntry) {
    const ArrangementNumber a{2};
    state->selection.arrangement = a;
    tileset().set_entry(a, {2, 1}, TilemapEntry{0x0805});
    std::vector<std::uint16_t> seen;
    for (int press = 0; press < 4; ++press) {
        // The point (20, 40) is column 1, row 2. Shift is held on every second press to show that
        // it has no effect on the right button.
        arrange_editor_press(*state, PointerButton::right, {20, 40}, press % 2 == 1);
        seen.push_back(tileset().entry(a, {2, 1}).value);
    }
    // The two flip bits count upwards and wrap: horizontal, vertical, both, none. Tile 5 and
    // palette number 2 stay untouched throughout.
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{0x4805, 0x8805, 0xC805, 0x0805}));
    EXPECT_EQ(state->undo_history.size(), 4);
}

TEST_F(ArrangeEditorTest, ShiftLeftPressPicksTheTileAndLeavesTheEditHistoryAlone) {
    const ArrangementNumber a{2};
    state->selection.arrangement = a;
    tileset().set_entry(a, {0, 3}, TilemapEntry{0xC1FF});
    arrange_editor_press(*state, PointerButton::left, {5, 5}, false);  // a real edit
    // Taken after the edit, so the comparison isolates the effect of the pick.
    const auto bytes_before = tileset().arrangements;

    EXPECT_EQ(arrange_editor_press(*state, PointerButton::left, {60, 2}, true), ViewUpdate::refresh_views);

    EXPECT_EQ(state->selection.tile.value, 511);
    EXPECT_EQ(tileset().arrangements, bytes_before);
    ASSERT_EQ(state->undo_history.size(), 1);
    // The newest record is still the edit in column 0; a record made by the pick would name column
    // 3.
    EXPECT_EQ(state->undo_history.newest().column, 0);
}

TEST_F(ArrangeEditorTest, ActsBeforeAnyImageIsOpen) {
    ASSERT_FALSE(state->workspace.rom_loaded);
    // The entry expected below is tile 5 with palette number 2, the number for subpalette 0.
    // Placing a tile needs no loaded image, unlike the drawing tools of the tile editors.
    state->selection.tile = TileNumber{5};
    arrange_editor_press(*state, PointerButton::left, {0, 0}, false);
    EXPECT_EQ(tileset().entry(ArrangementNumber{0}, {0, 0}), TilemapEntry{0x0805});
}

TEST_F(ArrangeEditorTest, PointsOutsideTheEditorAreDropped) {
    const auto bytes_before = tileset().arrangements;
    for (const ClientPoint point : {ClientPoint{67, 0}, ClientPoint{0, 67}, ClientPoint{-1, 10}, ClientPoint{10, -1},
                                    ClientPoint{65535, 65535}}) {
        for (const PointerButton button : {PointerButton::left, PointerButton::right}) {
            for (const bool shift : {false, true}) {
                // A value other than the entries' own tiles, so that an accidental pick with shift
                // held would show.
                state->selection.tile = TileNumber{42};
                EXPECT_EQ(arrange_editor_press(*state, button, point, shift), ViewUpdate::nothing);
                EXPECT_EQ(state->selection.tile.value, 42);
            }
        }
    }
    EXPECT_EQ(tileset().arrangements, bytes_before);
    EXPECT_TRUE(state->undo_history.empty());
}

}  // namespace
}  // namespace tessaloon::views
