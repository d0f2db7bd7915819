/*
 * Checks the transforms of a single tile in two layers: transformed_tile on tile copies, then
 * transform_tile as an edit of the open tileset. A table of single pixels fixes where each
 * transform sends them, and chains of steps that cancel out check whole tiles. The edit tests
 * compare against transformed_tile's own result, so they cover the storing, the flag, the action
 * name and the undo, while the picture itself rests on the pixel table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "editor_state_fixture.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"
#include "workspace/tile_transforms.hpp"

namespace tessaloon::workspace {
namespace {

// Must differ from 0, the colour of the untouched pixels.
constexpr int kMarked = 9;

TileCopy tile_with_one_pixel(CellPosition pixel) {
    TileCopy tile{};
    write_pixel(tile, pixel, kMarked);
    return tile;
}

// Every pixel a different pair of index and place, so any misplaced pixel shows.
TileCopy patterned_tile() {
    // Modulo 16 keeps the colours in range. As 5 and 3 are odd, the eight values in any row or
    // column all differ, so a flip or shift is bound to change the tile. Row 7, column 7 gets 56 %
    // 16 = 8.
    TileCopy tile{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column)
            write_pixel(tile, {row, column}, (row * 5 + column * 3) % 16);
    }
    return tile;
}

struct MoveCase {
    std::string name;
    TileTransform transform;
    CellPosition from;
    CellPosition to;
};

void PrintTo(const MoveCase& test, std::ostream* out) { *out << test.name; }

class WherePixelsGo : public ::testing::TestWithParam<MoveCase> {};

// The whole tile is scanned, so a pixel that was copied instead of moved fails as well as a
// missing one.
TEST_P(WherePixelsGo, OnePixelLandsWhereTheTransformPutsIt) {
    const MoveCase& c = GetParam();
    const TileCopy result = transformed_tile(tile_with_one_pixel(c.from), c.transform);
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            const bool landed = CellPosition{row, column} == c.to;
            EXPECT_EQ(read_pixel(result, {row, column}), landed ? kMarked : 0) << row << "," << column;
        }
    }
}

// A flip sends column c to 7 - c, so 2 becomes 5. A clockwise turn sends (row, column) to (column,
// 7 - row), so (1, 2) becomes (2, 6); the other turn gives (7 - column, row), which is (5, 1). A
// shift brings a pixel pushed off one edge back in at the opposite one. Starting from (1, 2), no
// two transforms land on the same place, so a mix-up shows.
INSTANTIATE_TEST_SUITE_P(
    Transforms, WherePixelsGo,
    ::testing::Values(MoveCase{"flip_horizontally", TileTransform::flip_horizontally, {1, 2}, {1, 5}},
                      MoveCase{"flip_vertically", TileTransform::flip_vertically, {1, 2}, {6, 2}},
                      MoveCase{"rotate_clockwise", TileTransform::rotate_clockwise, {1, 2}, {2, 6}},
                      MoveCase{"rotate_counter_clockwise", TileTransform::rotate_counter_clockwise, {1, 2}, {5, 1}},
                      MoveCase{"rotate_clockwise_top_left_corner", TileTransform::rotate_clockwise, {0, 0}, {0, 7}},
                      MoveCase{"shift_left", TileTransform::shift_left, {1, 2}, {1, 1}},
                      MoveCase{"shift_right", TileTransform::shift_right, {1, 2}, {1, 3}},
                      MoveCase{"shift_up", TileTransform::shift_up, {1, 2}, {0, 2}},
                      MoveCase{"shift_down", TileTransform::shift_down, {1, 2}, {2, 2}},
                      MoveCase{"shift_left_wraps", TileTransform::shift_left, {3, 0}, {3, 7}},
                      MoveCase{"shift_right_wraps", TileTransform::shift_right, {3, 7}, {3, 0}},
                      MoveCase{"shift_up_wraps", TileTransform::shift_up, {0, 4}, {7, 4}},
                      MoveCase{"shift_down_wraps", TileTransform::shift_down, {7, 4}, {0, 4}}),
    [](const auto& test) { return test.param.name; });

struct IdentityCase {
    std::string name;
    std::vector<TileTransform> steps;
};

void PrintTo(const IdentityCase& test, std::ostream* out) { *out << test.name; }

class GivesTheTileBack : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(GivesTheTileBack, AfterTheseSteps) {
    const TileCopy original = patterned_tile();
    TileCopy tile = original;
    // The result of one step feeds the next. Without the check inside, a transform that returned
    // its input would pass every chain.
    for (const TileTransform step : GetParam().steps) {
        const TileCopy next = transformed_tile(tile, step);
        ASSERT_NE(next, tile) << "a step that changes nothing proves nothing";
        tile = next;
    }
    EXPECT_EQ(tile, original);
}

// Eight shifts come full circle because shifts wrap. Both flips together equal half a turn, and
// two quarter turns complete it: (1, 2) goes to (1, 5), (6, 5), (5, 1) and back to (1, 2).
INSTANTIATE_TEST_SUITE_P(
    Identities, GivesTheTileBack,
    ::testing::Values(
        IdentityCase{"rotate_clockwise_four_times", std::vector<TileTransform>(4, TileTransform::rotate_clockwise)},
        IdentityCase{"rotate_counter_clockwise_four_times",
                     std::vector<TileTransform>(4, TileTransform::rotate_counter_clockwise)},
        IdentityCase{"rotate_both_ways", {TileTransform::rotate_clockwise, TileTransform::rotate_counter_clockwise}},
        IdentityCase{"flip_horizontally_twice", {TileTransform::flip_horizontally, TileTransform::flip_horizontally}},
        IdentityCase{"flip_vertically_twice", {TileTransform::flip_vertically, TileTransform::flip_vertically}},
        IdentityCase{"both_flips_and_half_a_turn",
                     {TileTransform::flip_horizontally, TileTransform::flip_vertically, TileTransform::rotate_clockwise,
                      TileTransform::rotate_clockwise}},
        IdentityCase{"shift_left_eight_times", std::vector<TileTransform>(8, TileTransform::shift_left)},
        IdentityCase{"shift_down_eight_times", std::vector<TileTransform>(8, TileTransform::shift_down)},
        IdentityCase{"shift_there_and_back",
                     {TileTransform::shift_right, TileTransform::shift_up, TileTransform::shift_left,
                      TileTransform::shift_down}}),
    [](const auto& test) { return test.param.name; });

TEST(ClearTransform, GivesATileOfColourZero) {
    EXPECT_EQ(transformed_tile(patterned_tile(), TileTransform::clear), TileCopy{});
}

struct NamedTransform {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; the label with spaces goes in `action`.
    std::string name;
    TileTransform transform;
    std::string action;
};

void PrintTo(const NamedTransform& test, std::ostream* out) { *out << test.name; }

class TransformTile : public EditorStateTest, public ::testing::WithParamInterface<NamedTransform> {
protected:
    // Past the 512 tiles of the first sheet, so the edit has to reach the second.
    static constexpr TileNumber kTile{600};

    // The pattern is copied in directly, not through an edit, so the test starts with an empty
    // history and a clear modified flag. The single entry and the flag's fall after the undo
    // depend on that.
    void SetUp() override {
        state->workspace.rom_loaded = true;
        state->selection.tileset = TilesetNumber{2};
        const TileCopy pattern = patterned_tile();
        std::ranges::copy(pattern, current_tileset().tile(kTile).begin());
    }
};

TEST_P(TransformTile, IsOneNamedActionThatUndoTakesBack) {
    const NamedTransform& c = GetParam();
    const TileCopy before = patterned_tile();
    ASSERT_TRUE(transform_tile(*state, kTile, c.transform));
    EXPECT_TRUE(std::ranges::equal(current_tileset().tile(kTile), transformed_tile(before, c.transform)));
    EXPECT_TRUE(current_tileset().graphics_modified);
    EXPECT_EQ(state->undo_history.size(), 1);
    // Must hold before the dereference below.
    ASSERT_TRUE(state->undo_history.next_undo().has_value());
    EXPECT_EQ(action_name(*state->undo_history.next_undo()), c.action);
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_TRUE(std::ranges::equal(current_tileset().tile(kTile), before));
    EXPECT_FALSE(current_tileset().graphics_modified);
}

// The labels are compared letter for letter, so a change of wording in action_name has to be made
// here too.
INSTANTIATE_TEST_SUITE_P(
    Transforms, TransformTile,
    ::testing::Values(NamedTransform{"flip_horizontally", TileTransform::flip_horizontally, "Flip Horizontally"},
                      NamedTransform{"flip_vertically", TileTransform::flip_vertically, "Flip Vertically"},
                      NamedTransform{"rotate_clockwise", TileTransform::rotate_clockwise, "Rotate Clockwise"},
                      NamedTransform{"rotate_counter_clockwise", TileTransform::rotate_counter_clockwise,
                                     "Rotate Counter-clockwise"},
                      NamedTransform{"shift_left", TileTransform::shift_left, "Shift Left"},
                      NamedTransform{"shift_right", TileTransform::shift_right, "Shift Right"},
                      NamedTransform{"shift_up", TileTransform::shift_up, "Shift Up"},
                      NamedTransform{"shift_down", TileTransform::shift_down, "Shift Down"},
                      NamedTransform{"clear", TileTransform::clear, "Clear"}),
    [](const auto& test) { return test.param.name; });

TEST_F(EditorStateTest, ATransformThatChangesNothingRecordsNothing) {
    // With an image loaded, the refusals below come from unchanged bytes and not from a missing
    // image.
    state->workspace.rom_loaded = true;
    // A tile of one colour looks the same flipped, turned and shifted.
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column)
            write_pixel(current_tileset().tile(TileNumber{4}), {row, column}, 6);
    }
    for (const TileTransform transform :
         {TileTransform::flip_horizontally, TileTransform::rotate_clockwise, TileTransform::shift_down}) {
        EXPECT_FALSE(transform_tile(*state, TileNumber{4}, transform));
    }
    EXPECT_FALSE(transform_tile(*state, TileNumber{5}, TileTransform::clear)) << "already all colour 0";
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(current_tileset().graphics_modified);
}

TEST_F(EditorStateTest, NoTransformBeforeAnImageIsOpened) {
    // rom_loaded is not set in this test. The pixel gives clear something to erase, so the false
    // result cannot be the case where nothing would change.
    write_pixel(current_tileset().tile(TileNumber{4}), {0, 0}, 3);
    EXPECT_FALSE(transform_tile(*state, TileNumber{4}, TileTransform::clear));
    EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{4}), {0, 0}), 3);
    EXPECT_TRUE(state->undo_history.empty());
}

}  // namespace
}  // namespace tessaloon::workspace
