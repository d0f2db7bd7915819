/*
 * Checks the status texts for the current selection and for what lies under the pointer in each
 * view. A test puts known values into the fixture's state, passes a point or an index, and
 * compares the whole text, so wording and number formats are fixed here too. The points also pin
 * down each view's geometry, and a point off a view must give an empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_fixture.hpp"
#include "views/pointer_status.hpp"
#include "workspace/current_palette.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {
namespace {

using workspace::ArrangementNumber;
using workspace::TileNumber;

class PointerStatusTest : public ViewTest {
protected:
    // Copies the characters out, so the result does not depend on the status object, which is a
    // temporary in these tests.
    std::string text(const StatusText& status) { return std::string(status.view()); }
};

TEST_F(PointerStatusTest, TheCurrentTileColourAndArrangementShowAtAllTimes) {
    state->selection.tile = TileNumber{300};
    state->selection.colour = 9;
    state->selection.arrangement = ArrangementNumber{1023};
    EXPECT_EQ(text(selection_status(*state)), "Current: tile 0x12C (300), colour 9, arrangement 0x3FF (1023), Pencil");
}

TEST_F(PointerStatusTest, TheMarkedBlockAndTheToolShowWithTheCurrentItems) {
    state->selection.tile = TileNumber{34};
    // The block starts at 33 while the current tile is 34, so the text must take its number from
    // the block.
    state->selection.marked_block = {TileNumber{33}, 3, 2};
    state->drawing.tool = workspace::DrawingTool::filled_rectangle;
    EXPECT_EQ(text(selection_status(*state)),
              "Current: tiles 3 by 2 from 0x021 (33), colour 0, arrangement 0x000 (0), Filled Rectangle");
}

TEST_F(PointerStatusTest, TilesNameTheTileUnderThePointerInHexadecimalAndDecimal) {
    EXPECT_EQ(text(tile_sheet_status({40, 20})), "Tiles: tile 0x022 (34)");
    // The sheet's last pixel: column 511 / 16 = 31 of row 255 / 16 = 15, and 15 * 32 + 31 = 511.
    EXPECT_EQ(text(tile_sheet_status({511, 255})), "Tiles: tile 0x1FF (511)");
}

TEST_F(PointerStatusTest, TileEditorsNameTheTilePixelAndItsColourIndex) {
    state->selection.tile = TileNumber{5};
    workspace::write_pixel(tileset().tile(TileNumber{5}), {3, 6}, 11);
    // Layer two's tile is 512 above the selected one, 5 + 512 = 517. Pixels are given as row, then
    // column, while the points below are x, then y.
    workspace::write_pixel(tileset().tile(TileNumber{517}), {7, 0}, 4);
    // With 8 screen pixels to a tile pixel, (48, 24) is column 6 of row 3.
    EXPECT_EQ(text(tile_editor_status(*state, Layer::one, {48, 24})),
              "Layer 1: tile 0x005 (5), row 3, column 6, colour 11");
    EXPECT_EQ(text(tile_editor_status(*state, Layer::two, {7, 63})),
              "Layer 2: tile 0x205 (517), row 7, column 0, colour 4");
}

TEST_F(PointerStatusTest, PaletteNamesTheColourItsWordAndItsRgbValue) {
    // Catalogue entry 0 of the shown tileset points at a palette; colour 9 of subpalette 2 is
    // 0x7FFF with bit 15 set in the image, which shows as white.
    constexpr rom::FileOffset kPalette{0x100000};
    tileset().catalogue.entries[0].offset = kPalette;
    tileset().catalogue.count = 1;
    state->selection.subpalette = 2;
    // The image word and the display colour are set separately because the text draws on both: the
    // word appears as stored, bit 15 included, and the RGB value comes from the working palette.
    state->image.set_word(workspace::colour_offset(kPalette, 2, 9), 0xFFFF);
    state->working_palette.colours[2 * 16 + 9] = workspace::DisplayColour{0xF8F8F8};
    EXPECT_EQ(text(palette_strip_status(*state, {16, 16})), "Palette: colour 9, BGR555 0xFFFF, RGB #F8F8F8");
}

TEST_F(PointerStatusTest, PaletteSaysSoWhenTheCurrentEntryHasNoPalette) {
    tileset().catalogue.entries[0].offset = rom::FileOffset{0xFFFFFFF0};  // would run off the image
    // Without a palette there is no word to name, but the working palette still supplies an RGB
    // value.
    EXPECT_EQ(text(palette_strip_status(*state, {0, 0})), "Palette: colour 0, no palette, RGB #100107");
}

TEST_F(PointerStatusTest, ArrangementsNameTheArrangementAtTheScrollPosition) {
    state->selection.arrangement_scroll = 241;
    // The point is in the fifteenth column shown, 241 + 14 = 255, and in the last of its four
    // rows: 255 * 4 + 3 = 1023.
    EXPECT_EQ(text(arrangements_strip_status(*state, {493, 130})), "Arrangements: arrangement 0x3FF (1023)");
}

TEST_F(PointerStatusTest, ArrangeTakesTheCellsEntryApart) {
    state->selection.arrangement = ArrangementNumber{7};
    // From the top bit down, 0xBD2C is V flip 1, H flip 0, priority 1, three palette bits 111 = 7,
    // and ten tile bits 0x12C. Subpalettes start at palette 2, so 7 is subpalette 5, and palette 1
    // in the next entry has none.
    tileset().set_entry(ArrangementNumber{7}, {1, 2}, workspace::TilemapEntry{0xBD2C});
    tileset().set_entry(ArrangementNumber{7}, {3, 3}, workspace::TilemapEntry{0x4401});
    // Cells are 17 pixels apart: x = 34 begins column 2 and y = 17 begins row 1.
    EXPECT_EQ(text(arrange_editor_status(*state, {34, 17})),
              "Arrange: row 1, column 2: tile 0x12C (300), palette 7 (subpalette 5), priority 1, H flip no, "
              "V flip yes, word 0xBD2C");
    EXPECT_EQ(text(arrange_editor_status(*state, {66, 66})),
              "Arrange: row 3, column 3: tile 0x001 (1), palette 1 (no subpalette), priority 0, H flip yes, "
              "V flip no, word 0x4401");
}

TEST_F(PointerStatusTest, PropertiesNameTheBytesIndexAndCell) {
    // The grid has four columns, so byte 6 is 1 * 4 + 2.
    EXPECT_EQ(text(property_grid_status(6)), "Properties: byte 6 (row 1, column 2)");
}

TEST_F(PointerStatusTest, NothingShowsForAPointOffTheView) {
    // One point is off to the left and the other far below, so both directions are tried on each
    // view.
    for (const ClientPoint off : {ClientPoint{-1, 0}, ClientPoint{0, 5000}}) {
        EXPECT_TRUE(tile_sheet_status(off).empty());
        EXPECT_TRUE(tile_editor_status(*state, Layer::one, off).empty());
        EXPECT_TRUE(palette_strip_status(*state, off).empty());
        EXPECT_TRUE(arrangements_strip_status(*state, off).empty());
        EXPECT_TRUE(arrange_editor_status(*state, off).empty());
    }
}

}  // namespace
}  // namespace tessaloon::views
