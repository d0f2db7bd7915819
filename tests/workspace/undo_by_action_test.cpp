/*
 * Runs many kinds of edit and checks that undo and redo move the data between exact before and
 * after states. The main test snapshots the image, one tileset and the palette, acts, and compares
 * snapshots after each undo and redo. The others test the history's own rules: how several changes
 * become one action, when the redo list is dropped, how much is kept, and how the unsaved mark and
 * the modified flags follow. The fixture selects tileset 4, arrangement 70 and tile 21, which the
 * actions rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor_state_fixture.hpp"
#include "rom/game_tables.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/drawing_edits.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"
#include "workspace/tile_transforms.hpp"

namespace tessaloon::workspace {
namespace {

// 0x1A0000 is 1,703,936, which lies inside all three runs of the test that overwrites large parts
// of the image; its palette reload depends on that.
constexpr rom::FileOffset kPalette{0x1A0000};
constexpr int kTileset = 4;

// Everything an undo may touch: the ROM image, the edited tileset, its flags and the palette.
struct DataSnapshot {
    // The lists are copies, so later edits of the state leave the snapshot as it was.
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> graphics;
    std::vector<std::uint8_t> arrangements;
    std::vector<PropertyBlock> properties;
    bool graphics_modified = false;
    bool arrangements_modified = false;
    WorkingPalette working_palette;

    explicit DataSnapshot(const EditorState& state)
        : image(state.image.bytes().begin(), state.image.bytes().end()),
          graphics(tileset_of(state).graphics.begin(), tileset_of(state).graphics.end()),
          arrangements(tileset_of(state).arrangements.begin(), tileset_of(state).arrangements.end()),
          properties(tileset_of(state).properties.begin(), tileset_of(state).properties.end()),
          graphics_modified(tileset_of(state).graphics_modified),
          arrangements_modified(tileset_of(state).arrangements_modified),
          working_palette(state.working_palette) {}

    // Names tileset 4 directly instead of following the selection, so two snapshots describe the
    // same tileset even if an action moved the selection.
    static const Tileset& tileset_of(const EditorState& state) {
        return state.workspace.tileset(TilesetNumber{kTileset});
    }

    // The flags count too, so an undo that restores the bytes but leaves a flag raised is caught.
    // Of the working palette, the colours alone are compared.
    bool operator==(const DataSnapshot& other) const {
        return image == other.image && graphics == other.graphics && arrangements == other.arrangements &&
               properties == other.properties && graphics_modified == other.graphics_modified &&
               arrangements_modified == other.arrangements_modified &&
               working_palette.colours == other.working_palette.colours;
    }
};

class UndoByActionTest : public EditorStateTest {
protected:
    void SetUp() override {
        state->workspace.rom_loaded = true;
        fill_palette(kPalette);
        add_palette(kTileset, kPalette);
        select_tileset(*state, TilesetNumber{kTileset});
        state->selection.arrangement = ArrangementNumber{70};
        state->selection.tile = TileNumber{21};
        for (std::size_t i = 0; i < current_tileset().graphics.size(); ++i) {
            // Cut to eight bits: byte 36 holds 252 and byte 37 holds 259 - 256 = 3.
            current_tileset().graphics[i] = static_cast<std::uint8_t>(i * 7);
        }
        // Arrangement 3 is the one the paste cases copy.
        current_tileset().set_entry(ArrangementNumber{3}, {1, 2}, TilemapEntry{0xC9FF});
        // Arrangement 70, the target, is not given these contents, so pasting 3 over it makes a
        // visible change.
        current_tileset().properties[3].fill(0x5E);
    }

    // A stroke along pixel row `row` of `tile`, from its press to its release.
    void stroke(TileNumber tile, int row, int colour) {
        // What happens between begin_action and end_action becomes one entry, however many pixels
        // are painted. The colour stays selected afterwards.
        state->selection.colour = colour;
        state->undo_history.begin_action(ActionKind::paint);
        for (int column = 0; column < kTileSide; ++column) paint_pixel(*state, tile, {row, column});
        state->undo_history.end_action();
    }
};

// One user action, as the views and the Edit menu run it.
struct ActionCase {
    std::string name;
    // What the history must report as the next undo and, once undone, as the next redo.
    ActionKind kind;
    // Must change the data and leave exactly one entry. An edit made of several calls opens and
    // closes the action itself; one made by a single call needs no such bracket.
    std::function<void(EditorState&)> act;
};

void PrintTo(const ActionCase& test, std::ostream* out) { *out << test.name; }

void drag_a_slider(EditorState& state) {
    state.selection.subpalette = 2;
    state.selection.colour = 7;
    state.undo_history.begin_action(ActionKind::colour);
    // Red takes 0, 3 and so on up to 30, eleven changes in one action. Undo must pass over the ten
    // colours in between, and redo must end on {30, 4, 9}.
    for (int red = 0; red <= 31; red += 3) {
        set_colour(state, {red, 4, 9});
        // Keeps the working palette in step with the changed colour, as the snapshots compare
        // both.
        reload_working_palette(state);
    }
    state.undo_history.end_action();
}

void type_into_a_box(EditorState& state) {
    state.undo_history.begin_action(ActionKind::properties);
    // The two stores differ only in byte 3. One undo must go back past 0x0A to the block that
    // stood before the typing.
    PropertyBlock block{};
    block[3] = 0x0A;
    store_properties(state, block);
    block[3] = 0xAB;
    store_properties(state, block);
    state.undo_history.end_action();
}

void paste_a_tile(EditorState& state) {
    // A block given by its first tile alone is 1 × 1. The target below is the place of tile 21 on
    // the second sheet.
    copy_tiles(state, TileBlock{TileNumber{6}});
    paste_tiles(state, TileNumber{21 + kSheetTileCount}, *state.clipboard.tiles);
}

void paste_an_arrangement(EditorState& state) {
    // Neither the copy nor the paste takes an arrangement number, so the selection says which one
    // is meant. Without the switch back to 70, arrangement 3 would be pasted onto itself and
    // nothing would change.
    state.selection.arrangement = ArrangementNumber{3};
    copy_arrangement(state);
    state.selection.arrangement = ArrangementNumber{70};
    paste_arrangement(state, *state.clipboard.arrangement);
}

class EachAction : public UndoByActionTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(EachAction, OneUndoTakesItBackWholeAndOneRedoReplaysIt) {
    const DataSnapshot before(*state);
    GetParam().act(*state);
    const DataSnapshot after(*state);
    // The comparisons below would prove nothing for an action without effect, so the test stops
    // here.
    ASSERT_FALSE(after == before) << "the action changed nothing";
    ASSERT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), GetParam().kind);
    EXPECT_TRUE(state->unsaved_changes);

    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_TRUE(DataSnapshot(*state) == before);
    EXPECT_FALSE(state->unsaved_changes) << "back at the state of the open";
    EXPECT_EQ(state->undo_history.next_redo(), GetParam().kind);

    ASSERT_EQ(redo(*state), RedoResult::redone);
    EXPECT_TRUE(DataSnapshot(*state) == after);
    EXPECT_TRUE(state->unsaved_changes);
    EXPECT_EQ(redo(*state), RedoResult::nothing_to_redo);

    // And again: applying the records twice over changes nothing in them.
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_TRUE(DataSnapshot(*state) == before);
    ASSERT_EQ(redo(*state), RedoResult::redone);
    EXPECT_TRUE(DataSnapshot(*state) == after);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EachAction,
    ::testing::Values(
        ActionCase{"stroke_across_both_editors", ActionKind::paint,
                   [](EditorState& state) {
                       // Sixteen pixels, on tile 21 and on its counterpart in the second sheet,
                       // share one action, so a single undo must restore both tiles.
                       state.selection.colour = 15;
                       state.undo_history.begin_action(ActionKind::paint);
                       for (int c = 0; c < 8; ++c) paint_pixel(state, TileNumber{21}, {6, c});
                       for (int c = 0; c < 8; ++c) paint_pixel(state, TileNumber{21 + kSheetTileCount}, {0, c});
                       state.undo_history.end_action();
                   }},
        ActionCase{"place_tile", ActionKind::place_tile,
                   [](EditorState& state) {
                       // Only the cell is given; the tile and the arrangement come from the
                       // selection made in SetUp.
                       place_tile(state, {1, 3});
                   }},
        ActionCase{"cycle_flips", ActionKind::cycle_flips,
                   [](EditorState& state) {
                       cycle_flips(state, {3, 0});
                   }},
        ActionCase{"slider_drag", ActionKind::colour, drag_a_slider},
        ActionCase{"property_box_edit", ActionKind::properties, type_into_a_box},
        ActionCase{"paste_tile", ActionKind::paste, paste_a_tile},
        ActionCase{"paste_arrangement", ActionKind::paste, paste_an_arrangement},
        ActionCase{
            "line_in_layer_two", ActionKind::line,
            [](EditorState& state) {
                state.selection.colour = 2;
                // All pixels go over in one call that carries its action kind, so no begin_action
                // is needed.
                paint_pixels(state, ActionKind::line, TileNumber{21 + kSheetTileCount}, line_pixels({0, 0}, {7, 5}));
            }},
        ActionCase{"fill", ActionKind::fill,
                   [](EditorState& state) {
                       state.selection.colour = 11;
                       fill_area(state, TileNumber{21}, {3, 3});
                   }},
        ActionCase{"rotate", ActionKind::rotate_clockwise,
                   [](EditorState& state) { transform_tile(state, TileNumber{21}, TileTransform::rotate_clockwise); }},
        ActionCase{"cut_a_block", ActionKind::cut,
                   [](EditorState& state) {
                       // Covers tiles 20 to 23, 52 to 55 and 84 to 87, so one undo has to restore
                       // three separate stretches of the graphics.
                       cut_tiles(state, TileBlock{TileNumber{20}, 4, 3});
                   }},
        ActionCase{"flip_a_block", ActionKind::flip_vertically,
                   [](EditorState& state) {
                       // With three rows, the outer ones trade places. The middle one stays, but
                       // its tiles are still flipped.
                       flip_block(state, TileBlock{TileNumber{20}, 4, 3}, TileTransform::flip_vertically);
                   }}),
    [](const auto& test) { return test.param.name; });

TEST_F(UndoByActionTest, UndoesStrokesOneWholeStrokeAtATime) {
    const std::vector<std::uint8_t> original(current_tileset().graphics.begin(), current_tileset().graphics.end());
    // Both strokes paint row 2, so the first undo must bring back colour 3 and not the original
    // bytes: each entry has to keep what stood there just before it.
    stroke(TileNumber{21}, 2, 3);
    const std::vector<std::uint8_t> after_first(current_tileset().graphics.begin(), current_tileset().graphics.end());
    stroke(TileNumber{21}, 2, 9);  // over the same pixels
    ASSERT_EQ(state->undo_history.size(), 2);

    undo(*state);
    EXPECT_TRUE(std::equal(after_first.begin(), after_first.end(), current_tileset().graphics.begin()));
    // One stroke is still applied, so the flag stays up until the second undo brings back the
    // original graphics.
    EXPECT_TRUE(current_tileset().graphics_modified);
    undo(*state);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), current_tileset().graphics.begin()));
    EXPECT_FALSE(current_tileset().graphics_modified);
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);

    redo(*state);
    redo(*state);
    for (int c = 0; c < kTileSide; ++c) EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{21}), {2, c}), 9);
    EXPECT_TRUE(current_tileset().graphics_modified);
}

TEST_F(UndoByActionTest, AnyNewEditClearsTheRedoList) {
    stroke(TileNumber{21}, 0, 1);
    place_tile(*state, {0, 0});
    undo(*state);
    ASSERT_EQ(state->undo_history.redo_size(), 1);
    // Called without begin_action, set_colour still makes an entry. The undone placement can then
    // no longer be redone, so its cell keeps the default entry.
    set_colour(*state, {1, 2, 3});
    EXPECT_EQ(state->undo_history.redo_size(), 0);
    EXPECT_EQ(redo(*state), RedoResult::nothing_to_redo);
    EXPECT_EQ(current_tileset().entry(ArrangementNumber{70}, {0, 0}), TilemapEntry{});
}

TEST_F(UndoByActionTest, AStrokeThatPaintsNothingKeepsTheRedoList) {
    stroke(TileNumber{21}, 0, 1);
    undo(*state);
    // Picks the colour the pixel already has, so paint_pixel finds nothing to change.
    state->selection.colour = read_pixel(current_tileset().tile(TileNumber{21}), {4, 4});
    state->undo_history.begin_action(ActionKind::paint);
    EXPECT_FALSE(paint_pixel(*state, TileNumber{21}, {4, 4}));
    // Opening and closing an action that stays empty is no edit, so the undone stroke must still
    // be there to redo.
    state->undo_history.end_action();
    EXPECT_EQ(state->undo_history.redo_size(), 1);
}

TEST_F(UndoByActionTest, UndoingWhatChangedNoDataLeavesNoUnsavedChange) {
    place_tile(*state, {2, 2});
    // From here on, the state after the first placement is the one that counts as saved.
    state->undo_history.mark_saved();
    state->note_changes();
    place_tile(*state, {2, 2});  // the entry it holds already
    EXPECT_FALSE(state->unsaved_changes);
    // Takes back the second placement, which has an entry although it changed nothing. The data
    // equal the saved state on both sides of it, so the unsaved mark stays down.
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_FALSE(state->unsaved_changes);
    // Takes back the saved placement itself. The history is at its start now, but the data differ
    // from the save.
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_TRUE(state->unsaved_changes);
    ASSERT_EQ(redo(*state), RedoResult::redone);
    EXPECT_FALSE(state->unsaved_changes) << "redone back to the saved state";
}

TEST_F(UndoByActionTest, TheHistoryHoldsTheLastHundredStrokes) {
    // Tiles 0 to 100 get one stroke each, in colours 1 to 15 over and over: tile 14 gets 15 and
    // tile 15 gets 1 again. The last stroke pushes out the oldest entry, so the colour 1 on tile 0
    // is beyond the reach of undo.
    for (int n = 0; n < 101; ++n) stroke(TileNumber{n}, 0, 1 + n % 15);
    for (int n = 0; n < 100; ++n) ASSERT_EQ(undo(*state), UndoResult::undone) << n;
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);
    for (int c = 0; c < kTileSide; ++c) EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{0}), {0, c}), 1);
    EXPECT_EQ(state->undo_history.redo_size(), 100);
    EXPECT_TRUE(state->unsaved_changes) << "the first stroke is still there";
}

TEST_F(UndoByActionTest, UndoesAndRedoesImageRunsWhoseKeptBytesCrossTheHistorysEnd) {
    // Three runs of three million bytes: the third one's old bytes wrap round the history.
    constexpr std::uint32_t kRun = 3'000'000;
    const DataSnapshot before(*state);
    std::vector<DataSnapshot> after;
    for (std::uint8_t fill : {0x11, 0x22, 0x33}) {
        const std::vector<std::uint8_t> bytes(kRun, fill);
        // The fills 17, 34 and 51 give the offsets 17,000, 34,000 and 51,000. Each run covers most
        // of the one before but leaves its first 17,000 bytes showing, so restoring too much or
        // too little is noticed.
        const ByteRegion region{.store = ByteStore::rom_image, .tileset = {}, .offset = fill * 1000u, .length = kRun};
        ASSERT_EQ(replace_bytes(*state, ActionKind::paste, region, bytes), ReplaceResult::replaced);
        reload_working_palette(*state);  // the runs cover the palette, as undo and redo reload it
        after.emplace_back(*state);
    }
    ASSERT_EQ(state->undo_history.size(), 2) << "the first run no longer fits beside the other two";
    undo(*state);
    EXPECT_TRUE(DataSnapshot(*state) == after[1]);
    // As far back as the history goes: the first run stays in the image, because its entry is
    // gone.
    undo(*state);
    EXPECT_TRUE(DataSnapshot(*state) == after[0]);
    redo(*state);
    redo(*state);
    EXPECT_TRUE(DataSnapshot(*state) == after[2]);
    EXPECT_FALSE(DataSnapshot(*state) == before);
}

TEST_F(UndoByActionTest, UndoingAColourReloadsTheWorkingPalette) {
    state->selection.subpalette = 1;
    state->selection.colour = 2;
    const DisplayColour before = current_display_colour(*state);
    set_colour(*state, {31, 0, 0});
    // Needed after the edit, but not after the undo and redo below, which have to reload the
    // palette themselves.
    reload_working_palette(*state);
    ASSERT_NE(current_display_colour(*state), before);
    undo(*state);
    EXPECT_EQ(current_display_colour(*state), before);
    redo(*state);
    // Red fills the low five bits of a Bgr555 colour, so full red, 31, is 0x001F.
    EXPECT_EQ(current_display_colour(*state), to_display(Bgr555{0x001F}));
}

// A save that moved a tileset's stream into the relocation area left its pointer there; every
// later save rewrites that area, so neither undoing nor redoing may stop the tileset from
// being stored.
struct RelocatedCase {
    std::string name;
    std::function<void(EditorState&)> act;
    // Has to match the kind of data `act` changes and the flag below: the graphics table goes with
    // graphics_modified, the arrangement table with arrangements_modified.
    rom::FileOffset pointer_table;
    bool Tileset::*flag;
};

void PrintTo(const RelocatedCase& test, std::ostream* out) { *out << test.name; }

class UndoOfARelocatedStream : public UndoByActionTest, public ::testing::WithParamInterface<RelocatedCase> {};

TEST_P(UndoOfARelocatedStream, KeepsItsFlagThroughUndoAndRedo) {
    const RelocatedCase& test = GetParam();
    // Set before the edit, so the stream already counts as relocated when the change is recorded.
    // With no relocated stream, undoing the only stroke lowers the flag; here it must stay up.
    state->image.set_pointer(test.pointer_table, kTileset, rom::HiromAddress{0xFA0000});
    test.act(*state);
    // The dot binds tighter than `.*`, so this reads the flag of the current tileset that
    // test.flag points to.
    ASSERT_TRUE(current_tileset().*test.flag);
    undo(*state);
    EXPECT_TRUE(current_tileset().*test.flag);
    redo(*state);
    EXPECT_TRUE(current_tileset().*test.flag);
}

// Two edits change graphics and two change arrangements, so both flags are tried with their own
// pointer table.
INSTANTIATE_TEST_SUITE_P(
    Edits, UndoOfARelocatedStream,
    ::testing::Values(RelocatedCase{"stroke",
                                    [](EditorState& state) {
                                        state.selection.colour = 12;
                                        state.undo_history.begin_action(ActionKind::paint);
                                        for (int c = 0; c < 8; ++c) paint_pixel(state, TileNumber{21}, {1, c});
                                        state.undo_history.end_action();
                                    },
                                    rom::kGraphicsPointerTable, &Tileset::graphics_modified},
                      RelocatedCase{"pasted_tile", paste_a_tile, rom::kGraphicsPointerTable,
                                    &Tileset::graphics_modified},
                      RelocatedCase{"pasted_arrangement", paste_an_arrangement, rom::kArrangementPointerTable,
                                    &Tileset::arrangements_modified},
                      RelocatedCase{"cycled_flips",
                                    [](EditorState& state) {
                                        cycle_flips(state, {0, 0});
                                    },
                                    rom::kArrangementPointerTable, &Tileset::arrangements_modified}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessaloon::workspace
