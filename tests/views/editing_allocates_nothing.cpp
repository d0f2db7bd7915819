// Once an image is open, the editor's work on it (painting, the other edits, undo and redo,
// and every view's render and mapping) runs on the storage made at start-up and allocates
// nothing. This executable replaces the global allocation functions to count calls, so it is
// built on its own and not with the views' other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "scene/arrange_painting.hpp"
#include "scene/duplicate_merge.hpp"
#include "scene/tile_usage.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "views/all_subpalettes_strip.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/colour_editor.hpp"
#include "views/colour_text.hpp"
#include "views/palette_strip.hpp"
#include "views/property_grid.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "views/view_buffers.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile_transforms.hpp"

namespace {

// It runs from program start and so includes the test framework's own allocations. Only the
// difference between two readings means anything. Frees are not counted.
std::atomic<long> allocations{0};

// Both forms of operator new come through here. malloc(0) may return null, which would look like a
// full heap, so a request for no bytes asks for one. Failure has to throw, because callers of
// operator new do not test for null.
void* counted_allocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Since this memory comes from malloc, the delete forms below must be replaced as well and hand it
// to free. Replacing one side alone would mix two allocators.
void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The compiler may choose the sized forms when it knows the type. free needs no size, so it is
// dropped.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace tessaloon::views {
namespace {

// Counts the allocations made while it lives.
class AllocationCount {
public:
    // Counting starts at this reading, so an object must be declared after any set-up whose
    // allocations are to be left out.
    AllocationCount() : start_(allocations.load()) {}
    // Reading does not reset the count, so a second call still measures from construction.
    long made() const { return allocations.load() - start_; }

private:
    long start_;
};

// The editor state, the buffers and the tile usage are members, so they are on the heap before a
// test body can start counting.
class EditingAllocatesNothing : public ::testing::Test {
protected:
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();
    std::unique_ptr<ViewBuffers> buffers = std::make_unique<ViewBuffers>();
    // The tile usage follows every edit, Undo and Redo as the window's does.
    std::unique_ptr<scene::TileUsage> usage = std::make_unique<scene::TileUsage>();

    // The usage is attached before the image opens, so it is in place for everything that follows.
    // A failed assertion here makes the framework skip the test body. The folder object ends with
    // this function, so the tests work on the opened state and not on the file.
    void SetUp() override {
        usage->attach(*state);
        tessaloon::testing::TemporaryDirectory folder;
        const auto image = folder / "game.smc";
        ASSERT_TRUE(tessaloon::testing::build_synthetic_rom().write_to(image));
        ASSERT_EQ(workspace::open_rom_image(*state, image).outcome, workspace::OpenOutcome::loaded);
        workspace::select_tileset(*state, workspace::TilesetNumber{3});
    }

    // Draws into the same buffers each time and checks no pixels. The two palette renders share
    // one buffer, the second drawing over the first. The property texts and the slider label are
    // built as local values, so making them falls under the count too.
    void render_every_view() {
        render_tile_sheet(*state, buffers->tile_sheet);
        render_tile_editor(*state, Layer::one, buffers->layer_one);
        render_tile_editor(*state, Layer::two, buffers->layer_two);
        render_palette_strip(*state, buffers->palette_strip);
        render_all_subpalettes(*state, buffers->palette_strip);
        render_arrangements_strip(*state, buffers->arrangements_strip);
        render_arrange_editor(*state, buffers->arrange_editor);
        const PropertyBoxTexts texts = property_box_texts(*state);
        const ViewText label = slider_label(ColourSlider::green, slider_positions(*state).green);
        EXPECT_FALSE(texts[0].view().empty() || label.view().empty());
    }

    // Chooses a tileset, a palette, a subpalette, a colour and a tile, paints a stroke across
    // each tile editor, draws with every other tool, transforms the tile, places and flips
    // tiles, copies, cuts, pastes and flips a block of tiles, copies and pastes an
    // arrangement, changes a colour by slider and by text, types a property byte, and scrolls
    // the strip, rendering after each.
    void edit_as_a_user_would() {
        workspace::select_tileset(*state, workspace::TilesetNumber{5});
        workspace::select_palette_entry(*state, 1);
        workspace::select_subpalette(*state, 2);
        all_subpalettes_press(*state, {60, 12});
        palette_strip_press(*state, {20, 20});
        // The sheet has 32 tiles of 16 pixels to a row, so (40, 20) is column 2 of row 1: tile 34,
        // the one copied further down.
        tile_sheet_press(*state, {40, 20});
        render_every_view();
        for (const Layer layer : {Layer::one, Layer::two}) {
            tile_editor_press(*state, layer, {0, 12});
            // A tile pixel is drawn 8 pixels wide, so x = 4, 12, ... 60 passes through the middle
            // of all eight columns, and y = 12 stays in row 1.
            for (int x = 4; x < 64; x += 8) {
                tile_editor_pointer(*state, layer, {x, 12}, true);
                render_every_view();
            }
            tile_editor_release(*state);
        }
        for (const workspace::DrawingTool tool : workspace::kDrawingTools) {
            state->drawing.tool = tool;
            tile_editor_press(*state, Layer::one, {3, 3});
            tile_editor_pointer(*state, Layer::one, {60, 30}, true);
            render_every_view();
            // The pointer leaves the editor and comes back with the button still held, so leaving
            // and resuming a stroke is covered before the release ends it.
            tile_editor_stroke_left(*state);
            tile_editor_pointer(*state, Layer::one, {30, 60}, true);
            tile_editor_release(*state);
        }
        // The loop above leaves the last of kDrawingTools chosen.
        state->drawing.tool = workspace::DrawingTool::pencil;
        // Clear comes last, since the other transforms would have only a blank tile to work on
        // after it.
        for (const workspace::TileTransform transform :
             {workspace::TileTransform::rotate_clockwise, workspace::TileTransform::shift_left,
              workspace::TileTransform::flip_vertically, workspace::TileTransform::clear}) {
            workspace::transform_tile(*state, edited_tile(*state, Layer::two), transform);
        }
        tile_sheet_mark_block(*state, {100, 60});
        render_every_view();
        workspace::flip_block(*state, workspace::current_block(state->selection),
                              workspace::TileTransform::flip_horizontally);
        // The cut has to come before the paste, which reads the tiles from the clipboard. Tile 500
        // is in the sheet's last row (15 * 32 + 20), so a taller block has no row below to go to.
        workspace::cut_tiles(*state, workspace::current_block(state->selection));
        workspace::paste_tiles(*state, workspace::TileNumber{500}, *state->clipboard.tiles);
        // Cells are 17 pixels apart, so these presses reach three different ones: row 0 column 0,
        // row 2 column 2, and row 0 column 2.
        arrange_editor_press(*state, PointerButton::left, {5, 5}, false);
        arrange_editor_press(*state, PointerButton::right, {40, 40}, false);
        arrange_editor_press(*state, PointerButton::left, {40, 5}, true);
        render_every_view();
        workspace::copy_tiles(*state, workspace::TileBlock{workspace::TileNumber{34}});
        // The next line dereferences the optional. A failed ASSERT returns from this helper only,
        // and the calling test carries on with its own checks.
        ASSERT_TRUE(state->clipboard.tiles.has_value());
        workspace::paste_tiles(*state, workspace::TileNumber{35}, *state->clipboard.tiles);
        workspace::copy_arrangement(*state);
        ASSERT_TRUE(state->clipboard.arrangement.has_value());
        strip_press(*state, {60, 30});
        workspace::paste_arrangement(*state, *state->clipboard.arrangement);
        workspace::set_colour(*state, {.red = 31, .green = 4, .blue = 17});
        slider_press(*state);
        // One press and release enclose all three moves, as in a real drag. The positions are read
        // again for each move because the one before changed the colour.
        for (int thumb : {3, 9, 27}) {
            slider_moved(*state, slider_positions(*state), ColourSlider::blue, ScrollRequest::thumb_track, thumb);
        }
        slider_release(*state);
        ASSERT_TRUE(enter_colour_text(*state, "#F81040").has_value());
        ASSERT_TRUE(enter_colour_text(*state, "$1234").has_value());
        // 0x1234 holds red 20, green 17 and blue 4. Times eight these are A0, 88 and 20, the text
        // expected at the end. Comparing it only there shows that the later edits leave a text
        // already handed out unchanged.
        const ViewText shown = colour_text(slider_positions(*state));
        // Text that is refused must not allocate either.
        EXPECT_FALSE(enter_colour_text(*state, "#12").has_value());
        EXPECT_TRUE(property_text_is_byte("1f"));
        // Views of literals need no heap, so preparing the input adds nothing to the count.
        const std::string_view boxes[kPropertyBoxCount] = {"1f", "02", "ff", "0", "7",  "a",  "b",  "c",
                                                           "d",  "e",  "f",  "1", "22", "33", "44", "55"};
        std::array<std::string_view, kPropertyBoxCount> texts{};
        std::copy(std::begin(boxes), std::end(boxes), texts.begin());
        read_back_properties(*state, texts);
        property_edit_finished(*state);
        strip_scroll(*state, ScrollRequest::page_right, 0);
        strip_press(*state, {30, 30});
        render_every_view();
        EXPECT_EQ(shown.view(), "#A08820");
    }
};

// Counting starts after SetUp, so opening the image is left out. A failed expectation inside the
// counted span builds its message on the heap and so upsets the count as well. The history check
// shows that edits were really recorded, without which a count of zero would say little.
TEST_F(EditingAllocatesNothing, WhilePaintingEditingAndRendering) {
    const AllocationCount count;
    edit_as_a_user_would();
    EXPECT_EQ(count.made(), 0);
    EXPECT_GT(state->undo_history.size(), 8);
}

// The edits run before counting starts, so the count covers only undo, redo and the renders
// between them. Each loop runs until the call reports something other than success, and equal
// totals show that redo brings back every step undone.
TEST_F(EditingAllocatesNothing, WhileUndoingAndRedoingEverything) {
    edit_as_a_user_would();
    const AllocationCount count;
    int undone = 0;
    while (workspace::undo(*state) == workspace::UndoResult::undone) {
        ++undone;
        render_every_view();
    }
    int redone = 0;
    while (workspace::redo(*state) == workspace::RedoResult::redone) {
        ++redone;
        render_every_view();
    }
    EXPECT_EQ(count.made(), 0);
    EXPECT_GT(undone, 8);
    EXPECT_EQ(redone, undone);
}

TEST_F(EditingAllocatesNothing, WhilePaintingInArrangeAndMergingDuplicates) {
    // Tileset 3 stores no arrangements; tileset 2 has duplicate tiles to merge.
    workspace::select_tileset(*state, workspace::TilesetNumber{2});
    // Counting starts after the tileset is chosen, so the choice itself is left out.
    const AllocationCount count;
    scene::arrange_paint_press(*state, *usage, {3, 3}, scene::CopyFirst::no);
    // With cells 17 pixels apart, the 23 points from x = 0 to 66 cross all four columns, and y =
    // 20 lies in row 1.
    for (int x = 0; x < 67; x += 3) scene::arrange_paint_drag(*state, *usage, {x, 20}, scene::CopyFirst::no);
    // The stroke begun in the arrange view is ended by the tile editors' release, and it must end
    // before the merge is planned.
    tile_editor_release(*state);
    const workspace::TilesetNumber t = state->selection.tileset;
    // The plan is made after the painting, so it works from the tiles and usage the stroke left
    // behind.
    const scene::MergePlan plan = scene::plan_duplicate_merge(state->workspace.tileset(t), *usage, t);
    scene::apply_duplicate_merge(*state, plan);
    workspace::undo(*state);
    workspace::redo(*state);
    render_every_view();
    EXPECT_EQ(count.made(), 0);
    // A plan that merged nothing would make the zero count above worthless.
    EXPECT_GT(plan.merged, 0);
}

// The counter must see the allocations it is meant to catch, or the tests above prove nothing.
TEST_F(EditingAllocatesNothing, TheCounterSeesAnAllocation) {
    // make_unique calls operator new once. Expecting exactly 1 catches a call counted twice as
    // well as one missed.
    const AllocationCount count;
    auto held = std::make_unique<int>(1);
    EXPECT_EQ(count.made(), 1);
    EXPECT_EQ(*held, 1);
}

}  // namespace
}  // namespace tessaloon::views
