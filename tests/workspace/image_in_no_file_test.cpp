#include <gtest/gtest.h>

#include "open_save_fixture.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

class ImageInNoFileTest : public OpenSaveTest {
protected:
    void paint_a_pixel() {
        const auto tile = state->workspace.tileset(state->selection.tileset).tile(state->selection.tile);
        state->selection.colour = std::uint8_t((1 + read_pixel(tile, {0, 0})) % 16);
        ASSERT_TRUE(paint_pixel(*state, state->selection.tile, {0, 0}));
    }
};

// An image opened from memory, such as an original with a patch applied, is in no file: no
// undoing brings it back to a saved state, only a save does.
TEST_F(ImageInNoFileTest, StaysUnsavedThroughUndoUntilItIsSaved) {
    ASSERT_EQ(open_rom_image(*state, sound_rom().bytes).outcome, OpenOutcome::loaded);
    state->note_in_no_file();
    EXPECT_TRUE(state->unsaved_changes);

    paint_a_pixel();
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_TRUE(state->unsaved_changes);

    ASSERT_EQ(save_rom_image(*state, folder / "saved.smc").outcome, SaveOutcome::saved);
    EXPECT_FALSE(state->unsaved_changes);
    paint_a_pixel();
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_FALSE(state->unsaved_changes);
}

}  // namespace
}  // namespace tessaloon::workspace
