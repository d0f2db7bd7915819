/*
 * Checks merging units that hold the same picture, possibly flipped. A plan is first worked out
 * from the tileset and the usage, naming for each merged unit the one kept and the flip between
 * them; applying it rewrites the cells, blanks the merged units and records the whole as one undo
 * action. The tests draw units and point cells at them, since a duplicate no cell uses is not
 * merged. They then check the plan, the rewritten entries, and the counts in the summary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "scene/duplicate_merge.hpp"
#include "scene/tile_states.hpp"
#include "scene_fixture.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;
using workspace::TileNumber;

// Tile 50 holds tile 10's picture under `stored_flip`; a cell shows tile 50 with `cell_flip`.
struct FlipCase {
    std::string name;
    Flip stored_flip;
    std::uint16_t cell_entry;  // bits 9 and 13 set, to show they are kept
    // Tile 0x32 (50) becomes 0x0A (10), and the two flips combine bit by bit, bit 14 for
    // horizontal and bit 15 for vertical. Equal flips cancel: 0x6E32 over a horizontally flipped
    // tile gives 0x2E0A, while over a vertically flipped one it gives 0xEE0A.
    std::uint16_t expected;
};

void PrintTo(const FlipCase& test, std::ostream* out) { *out << test.name; }

class MergeFlips : public SceneTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(MergeFlips, RewritesTheCellToTheKeptTileWithTheFlipsCombined) {
    const UnitPixels kept{asymmetric_tile(1), asymmetric_tile(2)};
    set_unit(TileUnit{10}, kept);
    set_unit(TileUnit{50}, flipped(kept, GetParam().stored_flip));
    set_entry(0, {0, 0}, 0x080A);
    set_entry(3, {2, 1}, GetParam().cell_entry);

    const MergePlan plan = plan_duplicate_merge(tileset(), *usage, kTileset);
    apply_duplicate_merge(*state, plan);
    EXPECT_EQ(tileset().entry(ArrangementNumber{3}, {2, 1}).value, GetParam().expected);
    // The merged unit has to be wiped as well, or its slot would still count as drawn and not be
    // free.
    EXPECT_TRUE(blank_unit(tileset(), TileUnit{50}));
    EXPECT_EQ(unit_pixels(tileset(), TileUnit{10}), kept);
}

INSTANTIATE_TEST_SUITE_P(Flips, MergeFlips,
                         ::testing::Values(FlipCase{"same_tile", Flip::none, 0x2E32, 0x2E0A},
                                           FlipCase{"cell_flipped_x_tile_flipped_y", Flip::vertical, 0x6E32, 0xEE0A},
                                           FlipCase{"both_flipped_x", Flip::horizontal, 0x6E32, 0x2E0A},
                                           FlipCase{"cell_flipped_both_tile_flipped_x", Flip::horizontal, 0xEE32,
                                                    0xAE0A},
                                           FlipCase{"cell_unflipped_tile_flipped_both", Flip::both, 0x2E32, 0xEE0A}));

TEST_F(SceneTest, MergeKeepsTheLowestEqualUnitAndTheFirstFlipThatMakesThemEqual) {
    // A tile symmetric left to right: flips none and x both make it itself.
    TilePixels symmetric = asymmetric_tile(3);
    // Copies the left half of each row over the right: index 13, row 1 and column 5, takes column
    // 2, index 10. Working in place is fine because columns 0 to 3 map to themselves.
    for (int i = 0; i < kTilePixels; ++i)
        symmetric[std::size_t(i)] = symmetric[std::size_t(i / 8 * 8 + std::min(i % 8, 7 - i % 8))];
    set_unit(TileUnit{20}, {symmetric, {}});
    set_unit(TileUnit{40}, {symmetric, {}});
    // Flips vertical and both each turn this into unit 20's picture, and the plan has to settle on
    // vertical.
    set_unit(TileUnit{60}, {flipped(symmetric, Flip::vertical), {}});
    // Uses the unit number as the arrangement number too, so each duplicate is shown by one cell.
    // Unit 20 gets none.
    for (const int u : {40, 60}) set_entry(u, {0, 0}, static_cast<std::uint16_t>(0x0800 | u));

    const MergePlan plan = plan_duplicate_merge(tileset(), *usage, kTileset);
    ASSERT_TRUE(plan.targets[40] && plan.targets[60]);
    EXPECT_EQ(plan.targets[40]->kept, TileUnit{20});
    EXPECT_EQ(plan.targets[40]->flip, Flip::none);
    EXPECT_EQ(plan.targets[60]->kept, TileUnit{20});
    EXPECT_EQ(plan.targets[60]->flip, Flip::vertical);
    // Tile 20 is unused but drawn: kept, not merged, and not counted as a freed slot.
    EXPECT_FALSE(plan.targets[20]);
    EXPECT_EQ(merge_summary(plan), "2 tiles merged into 1; 2 slots freed; 2 cells rewritten");
}

TEST_F(SceneTest, MergeLeavesUnusedDuplicatesAndUnitsWhosePartnersDiffer) {
    const UnitPixels unit{asymmetric_tile(4), asymmetric_tile(5)};
    set_unit(TileUnit{10}, unit);
    // The same picture as unit 10 in both halves, so it is the missing use that keeps it out of
    // the plan.
    set_unit(TileUnit{11}, unit);                              // unused: left alone
    set_unit(TileUnit{12}, {unit.first, asymmetric_tile(6)});  // another Layer 2 half
    set_tile(TileNumber{400}, unit.first);                     // no partner: blank second half
    set_entry(0, {0, 0}, 0x080A);
    set_entry(0, {0, 1}, 0x080C);
    // Tile 400 matches in its first half but has no second one; it counts as blank there, which
    // differs from unit 10's drawn partner.
    set_entry(0, {0, 2}, 0x0800 | 400);

    const MergePlan plan = plan_duplicate_merge(tileset(), *usage, kTileset);
    EXPECT_EQ(plan.merged, 0);
    EXPECT_EQ(merge_summary(plan), "0 tiles merged into 0; 0 slots freed; 0 cells rewritten");
}

TEST_F(SceneTest, MergeIsOneActionThatUndoTakesBackWithTheUsage) {
    const UnitPixels unit{asymmetric_tile(7), asymmetric_tile(8)};
    set_unit(TileUnit{5}, unit);
    for (const int u : {30, 31, 32}) set_unit(TileUnit{u}, flipped(unit, Flip::horizontal));
    // a % 3 gives tiles 30, 31, 32 and 30 again, so four cells are rewritten for three merged
    // units.
    for (int a = 0; a < 4; ++a) set_entry(a, {a, 0}, static_cast<std::uint16_t>(0x0800 | (30 + a % 3)));
    set_entry(9, {3, 3}, 0x0805);
    const std::vector<std::uint8_t> graphics(tileset().graphics.begin(), tileset().graphics.end());
    const std::vector<std::uint8_t> arrangements(tileset().arrangements.begin(), tileset().arrangements.end());
    // Taken before the merge, because applying it changes the usage that the tally reads.
    const UsageTally before = tally_usage(*usage, tileset(), kTileset);

    const MergePlan plan = plan_duplicate_merge(tileset(), *usage, kTileset);
    EXPECT_EQ(merge_summary(plan), "3 tiles merged into 1; 3 slots freed; 4 cells rewritten");
    apply_duplicate_merge(*state, plan);
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), workspace::ActionKind::merge_duplicates);
    // The four rewritten cells join the one in arrangement 9 that showed tile 5 from the start.
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{5}), 5);
    EXPECT_EQ(tally_usage(*usage, tileset(), kTileset).free, before.free + plan.slots_freed);
    // This cell showed tile 32 unflipped, so it takes on the stored horizontal flip, 0x4000, along
    // with tile 5.
    EXPECT_EQ(tileset().entry(ArrangementNumber{2}, {2, 0}).value, 0x4805);

    workspace::undo(*state);
    EXPECT_EQ(std::vector(tileset().graphics.begin(), tileset().graphics.end()), graphics);
    EXPECT_EQ(std::vector(tileset().arrangements.begin(), tileset().arrangements.end()), arrangements);
    // Undo has to bring the usage back with the bytes: just arrangement 9 shows tile 5 again.
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{5}), 1);
    EXPECT_EQ(tally_usage(*usage, tileset(), kTileset).free, before.free);
}

TEST_F(SceneTest, AUsedBlankTileMergesIntoTheLowestBlankOneWhichIsThenNoLongerFree) {
    // Draws tile 0 so that it is no longer blank, which makes 1 the lowest blank unit.
    set_tile(TileNumber{0}, asymmetric_tile(9));
    set_entry(0, {0, 0}, 0x0800 | 70);  // tile 70 is blank, as are 1..69
    const MergePlan plan = plan_duplicate_merge(tileset(), *usage, kTileset);
    ASSERT_TRUE(plan.targets[70]);
    EXPECT_EQ(plan.targets[70]->kept, TileUnit{1});
    // 70 becomes free, 1 stops being: no slot is gained.
    EXPECT_EQ(merge_summary(plan), "1 tile merged into 1; 0 slots freed; 1 cell rewritten");
}

}  // namespace
}  // namespace tessaloon::scene
