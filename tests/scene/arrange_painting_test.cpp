/*
 * Checks painting a tile through the arrangement cell that shows it: a block pixel picks the cell,
 * the cell's entry gives a tile and a flip, and the colour must land on the tile pixel seen there.
 * The fixture selects arrangement 3 and a colour and draws tile 37; the entries a test adds decide
 * who shares that tile. With direct painting the caller groups several calls into one undo action,
 * while the stroke tests rely on the press and drag calls for that and end the action themselves.
 * Undo is checked against the pixels or bytes held before.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "scene/arrange_painting.hpp"
#include "scene_fixture.hpp"
#include "views/tile_editor.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::TileNumber;

constexpr int kColour = 0;  // asymmetric tiles never hold it, so every painted pixel changes

// Cell (1, 2) shows tile 37 with `flip`; block pixel (17, 14) is row 6, column 1 of the cell.
struct FlipCase {
    std::string name;
    Flip flip;
    // Row and column at which the tile stores the pixel. A horizontal flip mirrors the column to 7
    // - 1 = 6, a vertical one the row to 7 - 6 = 1.
    CellPosition tile_pixel;
};

void PrintTo(const FlipCase& test, std::ostream* out) { *out << test.name; }

class ArrangePainting : public SceneTest, public ::testing::WithParamInterface<FlipCase> {
protected:
    void SetUp() override {
        state->selection.arrangement = ArrangementNumber{3};
        state->selection.colour = kColour;
        // 37 is 0x25, the low part of entries such as 0x0825 and 0x0C25.
        set_tile(TileNumber{37}, asymmetric_tile(37));
    }
};

TEST_P(ArrangePainting, PaintsTheTilePixelTheCellShowsThereThroughItsFlips) {
    set_entry(3, {1, 2}, static_cast<std::uint16_t>(with_flip(workspace::TilemapEntry{0x0C25}, GetParam().flip).value));
    const TilePixels before = tile_pixels(tileset().tile(TileNumber{37}));
    state->undo_history.begin_action(workspace::ActionKind::paint);
    // The point is x before y, while cells are row before column: 17 / 8 gives cell column 2 and
    // 14 / 8 cell row 1, the entry set above.
    const ArrangePaintResult result = paint_in_arrangement(*state, *usage, {17, 14}, CopyFirst::no);
    state->undo_history.end_action();
    EXPECT_TRUE(result.changed);

    // Comparing the whole tile also catches a stray write to another of its pixels.
    TilePixels expected = before;
    expected[std::size_t(GetParam().tile_pixel.row * 8 + GetParam().tile_pixel.column)] = kColour;
    EXPECT_EQ(tile_pixels(tileset().tile(TileNumber{37})), expected);
    // What the cell shows at that pixel is the painted colour.
    EXPECT_EQ(flipped(expected, GetParam().flip)[6 * 8 + 1], kColour);
}

INSTANTIATE_TEST_SUITE_P(Flips, ArrangePainting,
                         ::testing::Values(FlipCase{"none", Flip::none, {6, 1}},
                                           FlipCase{"horizontal", Flip::horizontal, {6, 6}},
                                           FlipCase{"vertical", Flip::vertical, {1, 1}},
                                           FlipCase{"both", Flip::both, {1, 6}}));

// Borrows the SetUp for plain TEST_F tests, which have no parameter, so GetParam must not be
// called in them.
class ArrangeSharing : public ArrangePainting {};

TEST_F(ArrangeSharing, ASharedTileIsPaintedAndSaidToBeShared) {
    // The selected arrangement is one of these four, and the message counts it too.
    for (const int a : {0, 3, 5, 9}) set_entry(a, {0, 0}, 0x0825);
    const ArrangePaintResult result = paint_in_arrangement(*state, *usage, {1, 1}, CopyFirst::no);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(arrange_paint_text(result), "tile 37 is shared by 4 arrangements");
}

TEST_F(ArrangeSharing, ACopyFirstMovesTheArrangementToAPrivateCopyInOneAction) {
    const TilePixels tile = asymmetric_tile(37);
    set_tile(TileNumber{37 + kPartnerDistance}, asymmetric_tile(99));
    // With units 0 to 19 drawn, 20 is the lowest free one, which is the 0x14 in the rewritten
    // entries below.
    for (int u = 0; u < 20; ++u) {
        if (u != 37) set_tile(TileNumber{u}, asymmetric_tile(200 + u));
    }
    set_entry(5, {0, 0}, 0x0825);
    set_entry(3, {0, 0}, 0x0825);
    set_entry(3, {2, 2}, 0x4A25);  // bit 9 and a flip, kept on the copy
    const std::vector<std::uint8_t> graphics(tileset().graphics.begin(), tileset().graphics.end());
    const std::vector<std::uint8_t> arrangements(tileset().arrangements.begin(), tileset().arrangements.end());

    state->undo_history.begin_action(workspace::ActionKind::paint);
    const ArrangePaintResult result = paint_in_arrangement(*state, *usage, {0, 0}, CopyFirst::when_shared);
    // The first call has moved arrangement 3 to tile 20, which no other arrangement shows, so this
    // one paints that copy in place and takes no second slot.
    paint_in_arrangement(*state, *usage, {1, 0}, CopyFirst::when_shared);
    state->undo_history.end_action();

    EXPECT_EQ(result.tile, TileNumber{20});
    EXPECT_EQ(arrange_paint_text(result), "");
    // Both cells of arrangement 3 move to the copy, though one was painted, and just the tile
    // number changes: 0x4A25 becomes 0x4A14. Arrangement 5 stays on the original.
    EXPECT_EQ(tileset().entry(ArrangementNumber{3}, {0, 0}).value, 0x0814);
    EXPECT_EQ(tileset().entry(ArrangementNumber{3}, {2, 2}).value, 0x4A14);
    EXPECT_EQ(tileset().entry(ArrangementNumber{5}, {0, 0}).value, 0x0825);
    EXPECT_EQ(tile_pixels(tileset().tile(TileNumber{37})), tile);
    // The partner half is copied along with the tile.
    EXPECT_EQ(tile_pixels(tileset().tile(TileNumber{20 + kPartnerDistance})), asymmetric_tile(99));
    TilePixels painted = tile;
    painted[0] = painted[1] = kColour;
    EXPECT_EQ(tile_pixels(tileset().tile(TileNumber{20})), painted);

    EXPECT_EQ(state->undo_history.size(), 1);
    workspace::undo(*state);
    EXPECT_EQ(std::vector(tileset().graphics.begin(), tileset().graphics.end()), graphics);
    EXPECT_EQ(std::vector(tileset().arrangements.begin(), tileset().arrangements.end()), arrangements);
    // The usage counts have to follow the undo as well: arrangements 3 and 5 show tile 37 again.
    EXPECT_EQ(usage->arrangements_using(kTileset, TileUnit{37}), 2);
}

TEST_F(ArrangeSharing, ATileWithABlankPartnerMayBeCopiedIntoASlotWithoutOne) {
    // Fills the slots that have a partner but leaves the partners blank. Tile 37 is already drawn
    // by SetUp, so the first free slot is kPairedTileCount.
    for (int u = 0; u < kPairedTileCount; ++u) {
        if (u != 37) set_tile(TileNumber{u}, asymmetric_tile(300 + u));
    }
    set_entry(5, {0, 0}, 0x0825);
    set_entry(3, {0, 0}, 0x0825);
    const ArrangePaintResult result = paint_in_arrangement(*state, *usage, {0, 0}, CopyFirst::when_shared);
    EXPECT_EQ(result.tile, TileNumber{kPairedTileCount});
    EXPECT_EQ(tileset().entry(ArrangementNumber{3}, {0, 0}).value, 0x0800 | kPairedTileCount);
    EXPECT_TRUE(result.changed);

    // With a drawn partner it must go below 384, and there is no room there.
    set_tile(TileNumber{5 + kPartnerDistance}, asymmetric_tile(5));
    // Tile 5 has to be shared too, or it would need no private copy and could be painted where it
    // is.
    set_entry(5, {1, 0}, 0x0805);
    set_entry(3, {1, 0}, 0x0805);
    // y 8 is the first line of cell row 1, so this hits the cell (1, 0) set just above.
    const ArrangePaintResult refused = paint_in_arrangement(*state, *usage, {0, 8}, CopyFirst::when_shared);
    EXPECT_EQ(arrange_paint_text(refused), "no free slot for a private copy of tile 5");
}

TEST_F(ArrangeSharing, ACopyFirstWithNoFreeSlotSaysSoAndPaintsNothing) {
    // Leaves no blank unit to copy into; tile 37 is then given its usual picture again.
    for (int u = 0; u < kUnitCount; ++u) set_tile(TileNumber{u}, asymmetric_tile(300 + u));
    set_tile(TileNumber{37}, asymmetric_tile(37));
    set_entry(5, {0, 0}, 0x0825);
    set_entry(3, {0, 0}, 0x0825);
    const std::vector<std::uint8_t> graphics(tileset().graphics.begin(), tileset().graphics.end());
    const ArrangePaintResult result = paint_in_arrangement(*state, *usage, {0, 0}, CopyFirst::when_shared);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(arrange_paint_text(result), "no free slot for a private copy of tile 37");
    EXPECT_EQ(std::vector(tileset().graphics.begin(), tileset().graphics.end()), graphics);
    // A refused paint must not leave an undo step that takes nothing back.
    EXPECT_TRUE(state->undo_history.empty());
}

TEST(ArrangeEditorPoints, MapToTheBlockPixelTheyShowAndGapLinesToNone) {
    struct Case {
        views::ClientPoint point;
        std::optional<std::pair<int, int>> pixel;
    };
    // A cell is 16 client pixels wide, two for each block pixel, and a gap line follows, so cells
    // start 17 apart. For 66, 3 * 17 = 51 leaves 15, and 3 * 8 + 15 / 2 = 31; 67 is past the last
    // cell.
    for (const Case& test : {Case{{0, 0}, std::pair{0, 0}}, Case{{15, 1}, std::pair{7, 0}}, Case{{16, 0}, std::nullopt},
                             Case{{17, 34}, std::pair{8, 16}}, Case{{66, 66}, std::pair{31, 31}},
                             Case{{67, 0}, std::nullopt}, Case{{-1, 3}, std::nullopt}}) {
        const auto pixel = arrange_editor_block_pixel(test.point);
        // Has to stop on a mismatch, since the comparison below reads the expected pixel without
        // checking that there is one.
        ASSERT_EQ(pixel.has_value(), test.pixel.has_value()) << test.point.x << ", " << test.point.y;
        if (pixel) {
            EXPECT_EQ(std::pair(pixel->x, pixel->y), *test.pixel) << test.point.x << ", " << test.point.y;
        }
    }
}

TEST_F(ArrangeSharing, AStrokeFromPressToReleaseIsOnePaintAction) {
    set_entry(3, {0, 0}, 0x0825);
    set_entry(3, {0, 1}, 0x0825);
    arrange_paint_press(*state, *usage, {0, 0}, CopyFirst::no);
    arrange_paint_drag(*state, *usage, {2, 0}, CopyFirst::no);
    arrange_paint_drag(*state, *usage, {16, 0}, CopyFirst::no);  // a gap line: nothing
    // Cell (0, 1), block pixel (10, 0): the line from (1, 0) paints tile 37's row 0 up to
    // column 7, then columns 0..2 again, which already hold the colour.
    arrange_paint_drag(*state, *usage, {22, 0}, CopyFirst::no);
    // Stands in for the release. The test opens no action itself, so the one ended here comes from
    // the stroke's own calls.
    state->undo_history.end_action(workspace::ActionKind::paint);
    EXPECT_EQ(state->undo_history.size(), 1);
    // Eight changed pixels make eight records; painting over a pixel that already holds the colour
    // adds none.
    EXPECT_EQ(state->undo_history.record_count(), 8);
    workspace::undo(*state);
    EXPECT_EQ(tile_pixels(tileset().tile(TileNumber{37})), asymmetric_tile(37));
}

// The four cells on the block's diagonal show tiles 40..43, each under another flip.
class ArrangeStrokes : public ArrangePainting {
protected:
    void SetUp() override {
        // Has to run here, as this override replaces it: it selects arrangement 3 and the colour.
        ArrangePainting::SetUp();
        for (int k = 0; k < 4; ++k) {
            set_tile(TileNumber{40 + k}, asymmetric_tile(40 + k));
            set_entry(3, {k, k},
                      with_flip(workspace::TilemapEntry{static_cast<std::uint16_t>(0x0C00 | (40 + k))},
                                kFlipsInOrder[std::size_t(k)])
                          .value);
        }
    }
    // How many of the 32 pixels of the diagonal show the painted colour.
    int diagonal_pixels_painted() {
        int painted = 0;
        for (int i = 0; i < 32; ++i) {
            const int k = i / 8;
            const TilePixels shown =
                flipped(tile_pixels(tileset().tile(TileNumber{40 + k})), kFlipsInOrder[std::size_t(k)]);
            // The tile is flipped first, so the index counts in what the cell shows. Diagonal
            // pixel 19 is in cell 2 at row 3, column 3, which is index 3 * 8 + 3 = 27.
            if (shown[std::size_t((i % 8) * 8 + i % 8)] == kColour) ++painted;
        }
        return painted;
    }
};

TEST_F(ArrangeStrokes, AFastDragPaintsTheWholeLineBetweenItsPositionsThroughEveryCellsFlip) {
    arrange_paint_press(*state, *usage, {0, 0}, CopyFirst::no);
    // Client (66, 66) is block pixel (31, 31). The line is joined in block pixels, so the gap
    // lines it crosses on screen leave no holes.
    arrange_paint_drag(*state, *usage, {66, 66}, CopyFirst::no);
    state->undo_history.end_action(workspace::ActionKind::paint);
    EXPECT_EQ(diagonal_pixels_painted(), 32);
    EXPECT_EQ(state->undo_history.record_count(), 32);
    workspace::undo(*state);
    EXPECT_EQ(diagonal_pixels_painted(), 0);
}

TEST_F(ArrangeStrokes, ADragThatWentOverAnotherViewDoesNotJoinAcrossTheGap) {
    arrange_paint_press(*state, *usage, {0, 0}, CopyFirst::no);
    // Makes the stroke forget its last position, so the next drag has nothing to join and paints
    // just its own pixel: (0, 0) and (31, 31) are the 2 counted below.
    views::tile_editor_stroke_left(*state);
    arrange_paint_drag(*state, *usage, {66, 66}, CopyFirst::no);
    state->undo_history.end_action(workspace::ActionKind::paint);
    EXPECT_EQ(diagonal_pixels_painted(), 2);
}

}  // namespace
}  // namespace tessaloon::scene
