// The tools of the tile editors, played on the input mappings as the binding forwards a drag.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "view_fixture.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/pixel_mask.hpp"

namespace tessaloon::views {
namespace {

using workspace::ActionKind;
using workspace::CellPosition;
using workspace::DrawingTool;
using workspace::PixelMask;
using workspace::TileNumber;

// The paint and background colours must differ, because the tests recognise a painted pixel by its
// colour alone.
constexpr int kPaint = 12;
constexpr int kBackground = 3;
constexpr TileNumber kTile{70};

// The middle of a pixel's 8 × 8 block in an editor.
ClientPoint on(CellPosition pixel) { return {8 * pixel.column + 4, 8 * pixel.row + 4}; }

// Prepares two plain tiles, one per editor: layer one edits the selected tile, and layer two the
// tile kSheetTileCount further on. The image is marked as loaded because the tools draw nothing
// without one.
class DrawingToolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        state->workspace.rom_loaded = true;
        state->selection.tile = kTile;
        state->selection.colour = kPaint;
        fill_tile(kTile, kBackground);
        fill_tile(TileNumber{kTile.value + workspace::kSheetTileCount}, kBackground);
    }

    // The pixels of a tile that have the paint colour.
    PixelMask painted(TileNumber tile = kTile) {
        // Reads the tile data and not the screen, so a preview that has not been committed does
        // not count.
        PixelMask mask;
        for (int row = 0; row < workspace::kTileSide; ++row) {
            for (int column = 0; column < workspace::kTileSide; ++column) {
                if (workspace::read_pixel(tileset().tile(tile), {row, column}) == kPaint) mask.add({row, column});
            }
        }
        return mask;
    }

    void drag(const std::vector<CellPosition>& pixels, Layer layer = Layer::one) {
        // Presses on the first position and moves through the others with the button held. The
        // list must not be empty. There is no release, so the caller can look at the unfinished
        // stroke first and must call tile_editor_release itself.
        tile_editor_press(*state, layer, on(pixels.front()));
        for (std::size_t i = 1; i < pixels.size(); ++i) tile_editor_pointer(*state, layer, on(pixels[i]), true);
    }
};

// The positions in drag are what the pointer reports, given as row and column; painted is the full
// shape expected from them.
struct ToolCase {
    std::string name;
    DrawingTool tool;
    std::vector<CellPosition> drag;
    // What the tile holds in the paint colour once the button is up.
    PixelMask painted;
    ActionKind action;
};

void PrintTo(const ToolCase& test, std::ostream* out) { *out << test.name; }

class EachTool : public DrawingToolTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(EachTool, PaintsItsShapeAsOneNamedAction) {
    const ToolCase& c = GetParam();
    state->drawing.tool = c.tool;
    drag(c.drag);
    // These three tools hold back their shape until the release, while the pencil and the fill
    // change the tile during the drag.
    const bool previews =
        c.tool == DrawingTool::line || c.tool == DrawingTool::rectangle || c.tool == DrawingTool::filled_rectangle;
    if (previews) {
        EXPECT_TRUE(painted().empty()) << "a line or rectangle paints only at the release";
        EXPECT_EQ(stroke_preview(*state, Layer::one), c.painted);
        // The stroke belongs to the editor where it was pressed, so the other one shows no
        // preview.
        EXPECT_TRUE(stroke_preview(*state, Layer::two).empty());
        TileEditorBuffer buffer;
        render_tile_editor(*state, Layer::one, buffer);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The editor must show the preview over the unchanged tile, at 8 screen pixels for
                // each tile pixel.
                const int shown = c.painted.contains({y / 8, x / 8}) ? kPaint : kBackground;
                ASSERT_EQ(buffer.at(x, y), colour(0, shown)) << x << "," << y;
            }
        }
    }
    // Tools that painted during the drag have nothing left to show at the release, so only a
    // previewed shape asks for a refresh.
    EXPECT_EQ(tile_editor_release(*state), previews ? ViewUpdate::refresh_views : ViewUpdate::nothing);
    EXPECT_EQ(painted(), c.painted);
    EXPECT_TRUE(stroke_preview(*state, Layer::one).empty()) << "the preview ends with the stroke";
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), c.action);
    // However many pixels the stroke covered, a single undo must clear them all.
    ASSERT_EQ(workspace::undo(*state), workspace::UndoResult::undone);
    EXPECT_TRUE(painted().empty());
}

// Lets a test list the expected pixels by hand, independently of the shape functions in
// pixel_mask.hpp.
PixelMask pixels(const std::vector<CellPosition>& list) {
    PixelMask mask;
    for (const CellPosition pixel : list) mask.add(pixel);
    return mask;
}

// The outline is dragged from its lower right corner to its upper left, and must match the same
// rectangle given in the usual corner order; the position passed on the way leaves no trace. In
// pencil_corner_turn the two segments share the pixel at row 1, column 6.
INSTANTIATE_TEST_SUITE_P(
    Tools, EachTool,
    ::testing::Values(
        // Two reported positions far apart: the pencil joins them.
        ToolCase{"pencil_fast_diagonal",
                 DrawingTool::pencil,
                 {{0, 0}, {7, 7}},
                 workspace::line_pixels({0, 0}, {7, 7}),
                 ActionKind::paint},
        ToolCase{"pencil_corner_turn",
                 DrawingTool::pencil,
                 {{1, 1}, {1, 6}, {6, 6}},
                 pixels({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}),
                 ActionKind::paint},
        // The line ends where the pointer is at the release, not where it passed.
        ToolCase{"line_follows_the_pointer",
                 DrawingTool::line,
                 {{0, 0}, {7, 7}, {2, 7}},
                 workspace::line_pixels({0, 0}, {2, 7}),
                 ActionKind::line},
        ToolCase{"rectangle_outline",
                 DrawingTool::rectangle,
                 {{5, 6}, {3, 3}, {1, 2}},
                 workspace::rectangle_pixels({1, 2}, {5, 6}, workspace::RectangleFill::outline),
                 ActionKind::rectangle},
        ToolCase{"rectangle_filled",
                 DrawingTool::filled_rectangle,
                 {{0, 1}, {2, 4}},
                 workspace::rectangle_pixels({0, 1}, {2, 4}, workspace::RectangleFill::filled),
                 ActionKind::rectangle},
        ToolCase{"fill_the_whole_tile",
                 DrawingTool::fill,
                 {{4, 4}},
                 workspace::rectangle_pixels({0, 0}, {7, 7}, workspace::RectangleFill::filled),
                 ActionKind::fill}),
    [](const auto& test) { return test.param.name; });

TEST_F(DrawingToolTest, LeavingTheEditorBreaksThePencilsJoin) {
    drag({{0, 0}});
    // Forgets the last position without ending the stroke. Otherwise the next move would join
    // column 0 to column 7 and paint the six pixels between.
    tile_editor_stroke_left(*state);
    tile_editor_pointer(*state, Layer::one, on({0, 7}), true);
    // Back from outside at the far end of the row: no line across the gap.
    EXPECT_EQ(painted(), pixels({{0, 0}, {0, 7}}));
    tile_editor_pointer(*state, Layer::one, {70, 4}, true);  // a position off the editor
    // The position off the editor had the same effect, so column 7 is not filled from row 0 down
    // to row 7.
    tile_editor_pointer(*state, Layer::one, on({7, 7}), true);
    EXPECT_EQ(painted(), pixels({{0, 0}, {0, 7}, {7, 7}}));
    tile_editor_release(*state);
    EXPECT_EQ(state->undo_history.size(), 1) << "still one stroke";
}

TEST_F(DrawingToolTest, TheOtherEditorStartsItsOwnLine) {
    drag({{0, 0}, {0, 3}});
    // The button is still held from layer one. The first position here starts afresh, and the
    // second joins it along row 7, painting columns 5 to 7.
    tile_editor_pointer(*state, Layer::two, on({7, 7}), true);
    tile_editor_pointer(*state, Layer::two, on({7, 5}), true);
    tile_editor_release(*state);
    EXPECT_EQ(painted(), pixels({{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(painted(TileNumber{kTile.value + workspace::kSheetTileCount}), pixels({{7, 5}, {7, 6}, {7, 7}}));
    // Both tiles were changed in one stroke, so a single undo step covers them.
    EXPECT_EQ(state->undo_history.size(), 1);
}

TEST_F(DrawingToolTest, TheSamePixelTwiceCostsOneRecordAndOneRepaint) {
    EXPECT_EQ(tile_editor_press(*state, Layer::one, {10, 10}), ViewUpdate::refresh_views);
    // Both (10, 10) and (13, 14) divide by 8 to row 1, column 1, so the pointer has moved but the
    // pixel has not.
    EXPECT_EQ(tile_editor_pointer(*state, Layer::one, {13, 14}, true), ViewUpdate::nothing);
    EXPECT_EQ(tile_editor_pointer(*state, Layer::one, {10, 10}, true), ViewUpdate::nothing);
    EXPECT_EQ(state->undo_history.record_count(), 1);
}

TEST_F(DrawingToolTest, ALineOrRectangleFollowsThePointerOnlyInTheEditorPressed) {
    for (const DrawingTool tool : {DrawingTool::line, DrawingTool::rectangle, DrawingTool::filled_rectangle}) {
        state->drawing.tool = tool;
        drag({{1, 1}, {2, 2}});
        // Ignored positions must not disturb the stroke: its end stays at the last accepted pixel,
        // (2, 2), which the release then paints.
        EXPECT_EQ(tile_editor_pointer(*state, Layer::two, on({6, 6}), true), ViewUpdate::nothing);
        EXPECT_EQ(tile_editor_pointer(*state, Layer::one, {80, 80}, true), ViewUpdate::nothing);
        EXPECT_EQ(tile_editor_pointer(*state, Layer::one, on({2, 2}), true), ViewUpdate::nothing) << "no change";
        tile_editor_release(*state);
        EXPECT_TRUE(painted().contains({2, 2}));
        EXPECT_FALSE(painted().contains({6, 6}));
        EXPECT_TRUE(painted(TileNumber{kTile.value + workspace::kSheetTileCount}).empty());
        // Restores the tile for the next tool, and leaves the history empty for the last check of
        // the test.
        workspace::undo(*state);
    }
    // A drag pressed on another view draws no shape.
    state->drawing.tool = DrawingTool::line;
    // No press came before this move, so there is no starting point for a line and the release has
    // nothing to commit.
    EXPECT_EQ(tile_editor_pointer(*state, Layer::one, on({3, 3}), true), ViewUpdate::nothing);
    EXPECT_EQ(tile_editor_release(*state), ViewUpdate::nothing);
    EXPECT_TRUE(state->undo_history.empty());
}

TEST_F(DrawingToolTest, TheEyedropperPicksAndPaintsNothing) {
    state->drawing.tool = DrawingTool::eyedropper;
    // Written straight into the tile data, past the history, so the check for an empty history
    // concerns the eyedropper alone.
    workspace::write_pixel(tileset().tile(kTile), {2, 5}, 9);
    workspace::write_pixel(tileset().tile(kTile), {6, 1}, 14);
    EXPECT_EQ(tile_editor_press(*state, Layer::one, on({2, 5})), ViewUpdate::sync_sliders_and_refresh_views);
    EXPECT_EQ(state->selection.colour, 9);
    // Picking continues while the button is held, so a drag ends with the colour of the last
    // pixel.
    tile_editor_pointer(*state, Layer::one, on({6, 1}), true);
    EXPECT_EQ(state->selection.colour, 14);
    tile_editor_release(*state);
    EXPECT_TRUE(state->undo_history.empty());
}

TEST_F(DrawingToolTest, NoToolDrawsBeforeAnImageIsOpened) {
    state->workspace.rom_loaded = false;
    // The whole sequence of press, move and release is played for each tool, as a shape started by
    // mistake might only show in the preview or at the release.
    for (const DrawingTool tool : {DrawingTool::pencil, DrawingTool::line, DrawingTool::rectangle,
                                   DrawingTool::filled_rectangle, DrawingTool::fill}) {
        state->drawing.tool = tool;
        EXPECT_EQ(tile_editor_press(*state, Layer::one, on({1, 1})), ViewUpdate::nothing);
        tile_editor_pointer(*state, Layer::one, on({5, 5}), true);
        EXPECT_TRUE(stroke_preview(*state, Layer::one).empty());
        tile_editor_release(*state);
    }
    EXPECT_TRUE(painted().empty());
    EXPECT_TRUE(state->undo_history.empty());
}

TEST_F(DrawingToolTest, ShiftDragInTheSheetMarksABlockAndAPlainPressOneTile) {
    // The sheet has 32 tiles of 16 pixels in a row, so column 5 of row 2 is 2 * 32 + 5 = 69.
    EXPECT_EQ(tile_sheet_press(*state, {16 * 5 + 3, 16 * 2 + 3}), ViewUpdate::refresh_views);       // tile 69
    EXPECT_EQ(tile_sheet_mark_block(*state, {16 * 2 + 3, 16 * 4 + 3}), ViewUpdate::refresh_views);  // tile 130
    EXPECT_EQ(state->selection.tile, TileNumber{69});
    // The block spans columns 2 to 5 and rows 2 to 4, whichever corner was pressed first. Its
    // first tile is therefore 2 * 32 + 2 = 66, while the selected tile stays at 69, where the drag
    // began.
    EXPECT_EQ(workspace::current_block(state->selection), (workspace::TileBlock{TileNumber{66}, 4, 3}));
    const ClientRect rect = tile_sheet_block_rect(*state);
    EXPECT_EQ(rect.top_left, (ClientPoint{32, 32}));
    EXPECT_EQ(rect.size, (ClientSize{64, 48}));
    EXPECT_EQ(tile_sheet_mark_block(*state, {16 * 2 + 9, 16 * 4 + 9}), ViewUpdate::nothing) << "the same block";
    EXPECT_EQ(tile_sheet_mark_block(*state, {600, 3}), ViewUpdate::nothing) << "off the sheet";

    // A plain press drops the marked block and leaves one of a single tile.
    tile_sheet_press(*state, {16 * 7, 0});
    EXPECT_EQ(workspace::current_block(state->selection), (workspace::TileBlock{TileNumber{7}}));
}

}  // namespace
}  // namespace tessaloon::views
