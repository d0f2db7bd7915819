/*
 * Checks the jump to the next arrangement that uses the selected tile, which wraps at both ends
 * and moves the strip no further than needed.
 */
#include <gtest/gtest.h>

#include "scene/next_use.hpp"
#include "scene_fixture.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;

TEST_F(SceneTest, NextUseMakesTheArrangementCurrentAndScrollsTheStripJustEnoughToShowIt) {
    for (const int a : {5, 200, 1000}) set_entry(a, {3, 3}, 0x0825);
    state->selection.tile = workspace::TileNumber{0x25};
    state->selection.arrangement = ArrangementNumber{5};
    state->selection.arrangement_scroll = 0;

    struct Step {
        SearchDirection direction;
        int arrangement;
        int scroll;
    };
    // Column 50 shows at scroll 36..50, column 250 at 236..241.
    for (const Step step : {Step{SearchDirection::forward, 200, 36}, Step{SearchDirection::forward, 1000, 236},
                            Step{SearchDirection::forward, 5, 1}, Step{SearchDirection::backward, 1000, 236},
                            Step{SearchDirection::backward, 200, 50}}) {
        // Stops at the first miss, since each step starts from the arrangement and scroll the one
        // before left.
        ASSERT_EQ(go_to_next_use(*state, *usage, step.direction), std::optional{ArrangementNumber{step.arrangement}});
        EXPECT_EQ(state->selection.arrangement, ArrangementNumber{step.arrangement});
        EXPECT_EQ(state->selection.arrangement_scroll, step.scroll) << "at arrangement " << step.arrangement;
    }
}

TEST_F(SceneTest, NextUseOfAnUnusedTileChangesNothing) {
    set_entry(5, {0, 0}, 0x0825);
    // One above the tile in use, so the search finds no cell.
    state->selection.tile = workspace::TileNumber{0x26};
    state->selection.arrangement = ArrangementNumber{9};
    state->selection.arrangement_scroll = 2;
    EXPECT_EQ(go_to_next_use(*state, *usage, SearchDirection::forward), std::nullopt);
    EXPECT_EQ(state->selection.arrangement, ArrangementNumber{9});
    EXPECT_EQ(state->selection.arrangement_scroll, 2);
}

}  // namespace
}  // namespace tessaloon::scene
