/*
 * Covers choosing a tile on the sheet, drawing the sheet and the enlarged editor, and painting in
 * the editor. A press on the sheet sets the selected tile, which the editor then shows and paints,
 * with Layer two working 512 tiles further on. Drawing takes pixels from the selected tileset and
 * colours from the working palette. Painting needs a loaded image and a held left button, and it
 * writes the tile bytes and an undo record only when a pixel really changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "view_fixture.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {
namespace {

using workspace::TileNumber;

using TileSheetTest = ViewTest;
using TileEditorTest = ViewTest;

TEST_F(TileSheetTest, PressChoosesTheTileUnderThePointer) {
    struct Case {
        ClientPoint point;
        int tile;
    };
    // Each tile takes 16 by 16 pixels and a row holds 32 tiles. The point (300, 100) is in column
    // 18 of row 6, so it picks tile 210.
    for (const Case& c : std::vector<Case>{
             {{0, 0}, 0}, {{16, 0}, 1}, {{0, 16}, 32}, {{15, 15}, 0}, {{511, 255}, 511}, {{300, 100}, 6 * 32 + 18}}) {
        // Tile 77 is not an expected answer in the table, so a press that left the selection alone
        // would fail.
        state->selection.tile = TileNumber{77};
        EXPECT_EQ(tile_sheet_press(*state, c.point), ViewUpdate::refresh_views) << c.point.x << "," << c.point.y;
        EXPECT_EQ(state->selection.tile.value, c.tile) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TileSheetTest, PressChoosesATileBeforeAnyImageIsOpen) {
    ASSERT_FALSE(state->workspace.rom_loaded);
    // Column 40 / 16 = 2 and row 20 / 16 = 1 give 32 + 2 = 34. Choosing a tile, unlike painting
    // one, does not require a loaded image.
    tile_sheet_press(*state, {40, 20});
    EXPECT_EQ(state->selection.tile.value, 34);
}

TEST_F(TileSheetTest, PointsOutsideTheSheetAreDropped) {
    // The first four points are one pixel beyond each edge, and the others are far outside. A
    // dropped press must also report that nothing needs redrawing.
    for (const ClientPoint point : {ClientPoint{-1, 0}, ClientPoint{0, -1}, ClientPoint{512, 0}, ClientPoint{0, 256},
                                    ClientPoint{65535, 65535}, ClientPoint{-32768, 10}}) {
        state->selection.tile = TileNumber{77};
        EXPECT_EQ(tile_sheet_press(*state, point), ViewUpdate::nothing) << point.x << "," << point.y;
        EXPECT_EQ(state->selection.tile.value, 77);
    }
}

TEST_F(TileSheetTest, DrawsEachTilePixelAsATwoByTwoBlockInTheCurrentSubpalette) {
    const TileNumber tile{32 * 5 + 7};  // row 5, column 7 of the sheet
    paint_pattern(tile);
    fill_tile(TileNumber{511}, 9);
    state->selection.subpalette = 3;

    TileSheetBuffer buffer;
    render_tile_sheet(*state, buffer);

    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Column 7 starts at x = 112 and row 5 at y = 80, and each tile pixel then advances
            // two screen pixels.
            const int x = 16 * 7 + 2 * c;
            const int y = 16 * 5 + 2 * r;
            const std::uint32_t expected = colour(3, pattern_index(r, c));
            EXPECT_EQ(buffer.at(x, y), expected);
            EXPECT_EQ(buffer.at(x + 1, y), expected);
            EXPECT_EQ(buffer.at(x, y + 1), expected);
            EXPECT_EQ(buffer.at(x + 1, y + 1), expected);
        }
    }
    // These two points are the bottom right and top left corners of tile 511, the last on the
    // sheet.
    EXPECT_EQ(buffer.at(511, 255), colour(3, 9));
    EXPECT_EQ(buffer.at(496, 240), colour(3, 9));
    // Every other tile is all colour 0; no pixel is left unwritten.
    EXPECT_EQ(buffer.at(0, 0), colour(3, 0));
    EXPECT_EQ(buffer.at(495, 255), colour(3, 0));
}

TEST_F(TileSheetTest, ShowsOnlyTheCurrentTilesetsFirst512Tiles) {
    fill_tile(TileNumber{512}, 5);  // the first tile Layer 2 reaches, not on the sheet
    // Every bit set means colour index 15 in every pixel, so drawing from tileset 0 instead of the
    // selected one would be obvious.
    state->workspace.tileset(workspace::TilesetNumber{0}).graphics.fill(0xFF);

    TileSheetBuffer buffer;
    render_tile_sheet(*state, buffer);

    for (const std::uint32_t pixel : buffer.pixels) ASSERT_EQ(pixel, colour(0, 0));
}

TEST_F(TileEditorTest, LayerTwoShowsTheTile512PlacesOn) {
    state->selection.tile = TileNumber{5};
    state->selection.subpalette = 2;
    // Tile 517 is 5 + 512. Tiles 5 and 517 get different contents so that a mix-up between the
    // layers can't pass.
    paint_pattern(TileNumber{517});
    fill_tile(TileNumber{5}, 15);

    TileEditorBuffer layer_two;
    render_tile_editor(*state, Layer::two, layer_two);
    TileEditorBuffer layer_one;
    render_tile_editor(*state, Layer::one, layer_one);

    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Each tile pixel covers an 8 by 8 block of the editor, so dividing by 8 finds its row
            // and column.
            ASSERT_EQ(layer_two.at(x, y), colour(2, pattern_index(y / 8, x / 8))) << x << "," << y;
            ASSERT_EQ(layer_one.at(x, y), colour(2, 15)) << x << "," << y;
        }
    }
}

TEST_F(TileEditorTest, LayerTwoPaintsTheBytesOfTile517) {
    state->workspace.rom_loaded = true;
    state->selection.tile = TileNumber{5};
    state->selection.colour = 1;

    EXPECT_EQ(tile_editor_pointer(*state, Layer::two, {0, 0}, true), ViewUpdate::refresh_views);

    // Colour 1 sets bitplane 0 of the pixel at row 0, column 0: the top bit of the tile's first byte.
    EXPECT_EQ(tileset().graphics[16544], 0x80);
    // The undo record names the tile that was painted, not the selected tile 5, whose first byte
    // must stay 0.
    EXPECT_EQ(state->undo_history.newest().item, 517);
    EXPECT_EQ(tileset().graphics[5 * 32], 0x00);
}

TEST_F(TileEditorTest, PaintsThePixelUnderThePointerInTheCurrentColour) {
    state->workspace.rom_loaded = true;
    state->selection.tile = TileNumber{40};
    state->selection.colour = 12;
    struct Case {
        ClientPoint point;
        workspace::CellPosition pixel;
    };
    // Points are x then y but cells are row then column, so the order swaps: (20, 50) becomes row
    // 50 / 8 = 6, column 20 / 8 = 2.
    for (const Case& c : std::vector<Case>{
             {{0, 0}, {0, 0}}, {{63, 63}, {7, 7}}, {{8, 0}, {0, 1}}, {{7, 15}, {1, 0}}, {{20, 50}, {6, 2}}}) {
        EXPECT_EQ(tile_editor_press(*state, Layer::one, c.point), ViewUpdate::refresh_views);
        EXPECT_EQ(workspace::read_pixel(tileset().tile(TileNumber{40}), c.pixel), 12)
            << c.pixel.row << "," << c.pixel.column;
    }
    // Every press starts an undo step of its own, so five presses leave five steps.
    EXPECT_EQ(state->undo_history.size(), 5);
}

TEST_F(TileEditorTest, ChangesNothingWithoutAnImageOrWithoutTheLeftButton) {
    state->selection.colour = 4;
    struct Case {
        bool rom_loaded;
        bool left_button_held;
    };
    // Either condition missing is enough to block painting, on both layers. The colour is set to 4
    // beforehand, so a stray write would leave nonzero bytes.
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        state->workspace.rom_loaded = c.rom_loaded;
        EXPECT_EQ(tile_editor_pointer(*state, Layer::one, {10, 10}, c.left_button_held), ViewUpdate::nothing);
        EXPECT_EQ(tile_editor_pointer(*state, Layer::two, {10, 10}, c.left_button_held), ViewUpdate::nothing);
    }
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(tileset().graphics_modified);
    for (const std::uint8_t byte : tileset().graphics) ASSERT_EQ(byte, 0);
}

TEST_F(TileEditorTest, APixelThatAlreadyHasTheColourCausesNoRepaintAndNoRecord) {
    state->workspace.rom_loaded = true;
    fill_tile(TileNumber{0}, 6);
    state->selection.colour = 6;

    // The pixel already holds colour 6, so no view is refreshed and neither the history nor the
    // modified flag changes.
    EXPECT_EQ(tile_editor_pointer(*state, Layer::one, {30, 30}, true), ViewUpdate::nothing);
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(tileset().graphics_modified);
}

TEST_F(TileEditorTest, AStrokeCostsOneRecordPerPixelThatChanges) {
    state->workspace.rom_loaded = true;
    state->selection.colour = 3;

    // Five positions across five pixels of row 2, then several inside the next block.
    tile_editor_press(*state, Layer::one, {1, 20});
    // With y = 20 these positions fall in columns 1 to 4 of row 2, one new pixel each after the
    // press in column 0.
    for (int x : {9, 17, 25, 33}) tile_editor_pointer(*state, Layer::one, {x, 20}, true);
    EXPECT_EQ(state->undo_history.record_count(), 5);
    for (const ClientPoint point :
         {ClientPoint{41, 20}, ClientPoint{42, 21}, ClientPoint{47, 23}, ClientPoint{44, 16}}) {
        // All four points fall in column 5 of row 2. The first changes that pixel and the other
        // three find it already painted, so just one record is added.
        tile_editor_pointer(*state, Layer::one, point, true);
    }
    EXPECT_EQ(state->undo_history.record_count(), 6);
    // Records and undo steps are counted separately: six pixel changes from one press and its drag
    // are undone together.
    EXPECT_EQ(state->undo_history.size(), 1);
}

TEST_F(TileEditorTest, PositionsOutsideTheEditorAreDropped) {
    state->workspace.rom_loaded = true;
    state->selection.colour = 3;
    // Small negative values matter here because -1 / 8 rounds to 0 in integer division, which
    // would paint the first row or column if the bounds were not checked beforehand.
    for (const ClientPoint point : {ClientPoint{-1, 0}, ClientPoint{0, -1}, ClientPoint{64, 0}, ClientPoint{0, 64},
                                    ClientPoint{-8, -8}, ClientPoint{65535, 0}, ClientPoint{200, 200}}) {
        for (const Layer layer : {Layer::one, Layer::two}) {
            EXPECT_EQ(tile_editor_pointer(*state, layer, point, true), ViewUpdate::nothing)
                << point.x << "," << point.y;
        }
    }
    EXPECT_TRUE(state->undo_history.empty());
    // All tilesets are searched, so a write that landed outside the selected one is found too.
    for (const auto& ts : state->workspace.tilesets) {
        for (const std::uint8_t byte : ts.graphics) ASSERT_EQ(byte, 0);
    }
}

}  // namespace
}  // namespace tessaloon::views
