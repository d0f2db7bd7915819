/*
 * Runs the edit operations on a fresh editor state and checks the data they write together with
 * the bookkeeping around it: the undo record, the tileset's modified flags and unsaved_changes.
 * The operations take their target from state->selection, so a test sets the selection first, then
 * calls the operation and compares. Pixel, entry and property edits work on tileset 6 with an
 * image marked as loaded. Colour edits work on a palette stored in the image itself, reached
 * through the catalogue of tileset 2.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor_state_fixture.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

// Where the colour tests put their palette. A colour word lies (subpalette * 16 + colour) * 2
// bytes further on, so subpalette 1, colour 2 is at + 36 and subpalette 5, colour 15, the last of
// the 96 words, at + 190.
constexpr rom::FileOffset kPalette{0x1A0000};

class EditOperationsTest : public EditorStateTest {
protected:
    // A tileset other than 0, so that an operation which ignored the selection would write to the
    // wrong one and fail the test.
    void SetUp() override {
        state->workspace.rom_loaded = true;
        state->selection.tileset = TilesetNumber{6};
    }

    // Reads through the current selection, so a test that changes the selected arrangement also
    // changes what this returns.
    TilemapEntry cell(int row, int column) {
        return current_tileset().entry(state->selection.arrangement, {row, column});
    }
};

TEST_F(EditOperationsTest, PaintingRecordsTheOldColourThenPaints) {
    state->selection.colour = 9;
    write_pixel(current_tileset().tile(TileNumber{40}), {2, 5}, 3);
    EXPECT_TRUE(paint_pixel(*state, TileNumber{40}, {2, 5}));
    EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{40}), {2, 5}), 9);
    EXPECT_TRUE(current_tileset().graphics_modified);
    EXPECT_FALSE(current_tileset().arrangements_modified);
    EXPECT_TRUE(state->unsaved_changes);
    ASSERT_EQ(state->undo_history.size(), 1);
    // The record keeps the colour the pixel had before, 3, and in saved_flag the graphics flag as
    // it was before the edit, here clear.
    EXPECT_EQ(state->undo_history.newest(), (UndoRecord{.tileset = 6,
                                                        .item = 40,
                                                        .old_value = 3,
                                                        .kind = UndoKind::pixel,
                                                        .column = 5,
                                                        .row = 2,
                                                        .saved_flag = 0}));
}

// Painting compares before it writes: with the same colour it returns false and leaves history and
// flags untouched. Placing a tile differs, as it records even an equal entry.
TEST_F(EditOperationsTest, PaintingAPixelWithItsOwnColourChangesNothing) {
    state->selection.colour = 4;
    write_pixel(current_tileset().tile(TileNumber{7}), {0, 0}, 4);
    EXPECT_FALSE(paint_pixel(*state, TileNumber{7}, {0, 0}));
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(current_tileset().graphics_modified);
    EXPECT_FALSE(state->unsaved_changes);
}

// Pixel edits are refused until an image is loaded, unlike entry edits, which a later test shows
// working in the same state.
TEST_F(EditOperationsTest, PaintingDoesNothingBeforeAnImageIsOpened) {
    state->workspace.rom_loaded = false;
    state->selection.colour = 1;
    EXPECT_FALSE(paint_pixel(*state, TileNumber{0}, {0, 0}));
    EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{0}), {0, 0}), 0);
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(current_tileset().graphics_modified);
    EXPECT_FALSE(state->unsaved_changes);
}

TEST_F(EditOperationsTest, PaintingBeyondTheStoredGraphicsStillMarksThem) {
    // Tile 900 lies past the bytes a save stores; the edit is made and flagged all the same.
    state->selection.colour = 2;
    EXPECT_TRUE(paint_pixel(*state, TileNumber{900}, {7, 7}));
    EXPECT_EQ(read_pixel(current_tileset().tile(TileNumber{900}), {7, 7}), 2);
    EXPECT_TRUE(current_tileset().graphics_modified);
    EXPECT_EQ(state->undo_history.newest().item, 900);
}

TEST_F(EditOperationsTest, PlacingATileWritesTheSubpaletteAndTileWithNoFlips) {
    struct Case {
        int subpalette;
        int tile;
        std::uint16_t entry;
    };
    // The entry is (subpalette + 2) * 0x400 + tile, since subpalette 0 is hardware palette 2. For
    // subpalette 5 and tile 511 that is 7 * 0x400 + 0x1FF = 0x1DFF.
    const Case cases[] = {{0, 5, 0x0805}, {5, 511, 0x1DFF}, {3, 0, 0x1400}};
    for (const Case& test : cases) {
        state->selection.subpalette = test.subpalette;
        state->selection.tile = TileNumber{test.tile};
        // The old entry has both flips, bit 13 and the low ten bits set, so any bit carried over
        // into the new entry would show.
        current_tileset().set_entry(state->selection.arrangement, {1, 2}, TilemapEntry{0xE3FF});
        place_tile(*state, {1, 2});
        EXPECT_EQ(cell(1, 2), TilemapEntry{test.entry});
        EXPECT_EQ(state->undo_history.newest().old_value, 0xE3FF);
    }
}

TEST_F(EditOperationsTest, PlacingATileRecordsTheCellAndMarksTheArrangements) {
    state->selection.arrangement = ArrangementNumber{1000};
    state->selection.tile = TileNumber{17};
    // Set beforehand so that the record's saved_flag must come out as 1, which tells a copied flag
    // from a constant 0.
    current_tileset().arrangements_modified = true;
    place_tile(*state, {3, 1});
    EXPECT_EQ(state->undo_history.newest(), (UndoRecord{.tileset = 6,
                                                        .item = 1000,
                                                        .old_value = 0,
                                                        .kind = UndoKind::arrangement_entry,
                                                        .column = 1,
                                                        .row = 3,
                                                        .saved_flag = 1}));
    // Tile 17 with subpalette 0: 2 * 0x400 + 0x11 = 0x0811.
    EXPECT_EQ(current_tileset().entry(ArrangementNumber{1000}, {3, 1}), TilemapEntry{0x0811});
    EXPECT_TRUE(current_tileset().arrangements_modified);
    EXPECT_FALSE(current_tileset().graphics_modified);
    EXPECT_TRUE(state->unsaved_changes);
}

TEST_F(EditOperationsTest, PlacingTheSameEntryAgainIsRecordedButChangesNoData) {
    state->selection.tile = TileNumber{5};
    place_tile(*state, {0, 0});
    state->undo_history.mark_saved();  // as a save does
    // Follows mark_saved so that unsaved_changes is worked out against the new saved point.
    state->note_changes();
    place_tile(*state, {0, 0});
    // The second placement adds a record although the entry is equal. Its saved_flag is 1 because
    // the first placement set the arrangements flag and marking the history as saved does not
    // clear it. The data still match what was saved, so nothing counts as unsaved.
    ASSERT_EQ(state->undo_history.size(), 2);
    EXPECT_EQ(state->undo_history.newest().old_value, 0x0805);
    EXPECT_EQ(state->undo_history.newest().saved_flag, 1);
    EXPECT_FALSE(state->unsaved_changes);
}

// Neither placing nor flipping asks for a loaded image. With tile 0 and subpalette 0 selected the
// placed entry is 0x0800, and flipping an empty entry gives 0x4000.
TEST_F(EditOperationsTest, EntryEditsWorkBeforeAnImageIsOpened) {
    state->workspace.rom_loaded = false;
    place_tile(*state, {0, 0});
    EXPECT_EQ(cell(0, 0), TilemapEntry{0x0800});
    cycle_flips(*state, {0, 1});
    EXPECT_EQ(cell(0, 1), TilemapEntry{0x4000});
    EXPECT_TRUE(current_tileset().arrangements_modified);
    EXPECT_EQ(state->undo_history.size(), 2);
}

TEST_F(EditOperationsTest, CyclingFlipsStepsThroughAllFourAndKeepsTheRest) {
    struct Case {
        std::uint16_t start;
        std::vector<std::uint16_t> steps;
    };
    // Each step adds 0x4000 and wraps at sixteen bits: no flip, horizontal, vertical, both, then
    // none again, as 0xC805 + 0x4000 leaves 0x0805. The second case has all fourteen lower bits
    // set, so a change to any of them would show.
    const Case cases[] = {
        {0x0805, {0x4805, 0x8805, 0xC805, 0x0805}},
        {0x3FFF, {0x7FFF, 0xBFFF, 0xFFFF, 0x3FFF}},
    };
    for (const Case& test : cases) {
        current_tileset().set_entry(state->selection.arrangement, {2, 3}, TilemapEntry{test.start});
        // Follows the entry from step to step, since each record must hold the value just before
        // its own step and not the one the cycle began with.
        std::uint16_t before = test.start;
        for (const std::uint16_t expected : test.steps) {
            cycle_flips(*state, {2, 3});
            EXPECT_EQ(cell(2, 3), TilemapEntry{expected});
            EXPECT_EQ(state->undo_history.newest().old_value, before);
            EXPECT_EQ(state->undo_history.newest().kind, UndoKind::arrangement_entry);
            before = expected;
        }
    }
    EXPECT_TRUE(current_tileset().arrangements_modified);
    EXPECT_TRUE(state->unsaved_changes);
}

TEST_F(EditOperationsTest, PickingATileTakesItsNumberAndNothingElse) {
    state->selection.arrangement = ArrangementNumber{12};
    // Bit 9 is set here and is no part of the tile number: the low nine bits give 511, where ten
    // would give 1023.
    current_tileset().set_entry(ArrangementNumber{12}, {3, 0}, TilemapEntry{0xCBFF});
    pick_tile(*state, {3, 0});
    EXPECT_EQ(state->selection.tile, TileNumber{511});
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(current_tileset().arrangements_modified);
    EXPECT_FALSE(state->unsaved_changes);
}

class SetColourTest : public EditorStateTest {
protected:
    // The new entry is the catalogue's first and the selected palette position starts at 0, so
    // set_colour finds this palette without further setup. No image is marked as loaded, and the
    // tests below show that colour edits do not depend on it.
    void SetUp() override {
        state->selection.tileset = TilesetNumber{2};
        fill_palette(kPalette);
        add_palette(2, kPalette);
    }
};

TEST_F(SetColourTest, WritesTheCurrentColourWordAndNothingElse) {
    state->selection.subpalette = 1;
    state->selection.colour = 2;
    // A full copy of the image, taken before the edit, so that a stray write anywhere can be
    // found.
    const auto before = std::vector<std::uint8_t>(state->image.bytes().begin(), state->image.bytes().end());
    set_colour(*state, {31, 0, 0});
    EXPECT_EQ(state->image.word(kPalette + 36), 0x001F);
    for (std::uint32_t at = 0; at < rom::kRomImageSize; ++at)
        if (at != kPalette.value + 36 && at != kPalette.value + 37) {
            // An ASSERT stops at the first differing byte; otherwise one bad write could report a
            // failure for a great many offsets.
            ASSERT_EQ(state->image.bytes()[at], before[at]) << std::hex << at;
        }
    EXPECT_TRUE(state->unsaved_changes);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::colour);
    // The record names a store, an offset and a length. Its tileset is 0 although tileset 2 is
    // selected, because these bytes belong to the image and not to a tileset. For the same reason
    // neither modified flag of the tileset is set.
    EXPECT_EQ(state->undo_history.newest(), (UndoRecord{.tileset = 0,
                                                        .kind = UndoKind::bytes,
                                                        .store = ByteStore::rom_image,
                                                        .offset = kPalette.value + 36,
                                                        .length = 2}));
    EXPECT_FALSE(tileset(2).graphics_modified);
    EXPECT_FALSE(tileset(2).arrangements_modified);
}

TEST_F(SetColourTest, ClearsBitFifteenAndComposesBlueGreenRed) {
    state->selection.subpalette = 5;
    state->selection.colour = 15;
    // All bits start set, so the result, 3 * 1024 + 2 * 32 + 1 = 0x0C41, shows that the whole word
    // is replaced and bit 15 is cleared.
    state->image.set_word(kPalette + 190, 0xFFFF);
    set_colour(*state, {1, 2, 3});
    EXPECT_EQ(state->image.word(kPalette + 190), 3 * 1024 + 2 * 32 + 1);
}

TEST_F(SetColourTest, TheSameColourAgainIsNoUnsavedChange) {
    // Written straight into the image, past the undo history, so it does not count as a change
    // itself. The word already equals red, green and blue 31.
    state->image.set_word(kPalette, 0x7FFF);
    set_colour(*state, {31, 31, 31});
    EXPECT_EQ(state->image.word(kPalette), 0x7FFF);
    EXPECT_FALSE(state->unsaved_changes);
}

TEST_F(SetColourTest, WritesNothingWhenTheEntryIsNotOneOfTheTilesetsPalettes) {
    struct Case {
        const char* what;
        int count;
        int position;
    };
    // The slot still names the palette at kPalette, left there by an earlier image.
    const Case cases[] = {{"no palettes", 0, 0}, {"position past the count", 1, 1}};
    // In both cases the selected slot holds a usable offset, so only the count can stop the write:
    // position 0 is not below 0, and position 1 is not below 1.
    for (const Case& test : cases) {
        tileset(2).catalogue.entries[1].offset = kPalette;
        tileset(2).catalogue.count = test.count;
        state->selection.palette_entry = test.position;
        const std::uint16_t before = state->image.word(kPalette);
        set_colour(*state, {31, 31, 31});
        EXPECT_EQ(state->image.word(kPalette), before) << test.what;
        EXPECT_FALSE(state->unsaved_changes) << test.what;
    }
}

TEST_F(SetColourTest, WritesNothingIntoAPaletteOutsideTheImage) {
    // The selected colour word itself would fit in the last ten bytes, but the palette's 192 bytes
    // would not. The whole palette has to lie inside the image before any of its colours can be
    // written.
    tileset(2).catalogue.entries[0].offset = rom::FileOffset{rom::kRomImageSize - 10};
    state->selection.subpalette = 0;
    state->selection.colour = 0;
    set_colour(*state, {31, 31, 31});
    EXPECT_FALSE(state->unsaved_changes);
    EXPECT_EQ(state->image.word(rom::FileOffset{rom::kRomImageSize - 10}), 0);
}

TEST_F(EditOperationsTest, StoringPropertiesReplacesTheCurrentBlockOnly) {
    state->selection.arrangement = ArrangementNumber{33};
    // Sixteen different values, so a shifted or shortened copy would not compare equal.
    const PropertyBlock block = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF};
    store_properties(*state, block);
    EXPECT_EQ(current_tileset().properties[33], block);
    // The blocks on either side and the same block of another tileset catch a wrong offset or a
    // wrong tileset.
    EXPECT_EQ(current_tileset().properties[32], PropertyBlock{});
    EXPECT_EQ(current_tileset().properties[34], PropertyBlock{});
    EXPECT_EQ(tileset(5).properties[33], PropertyBlock{});
    EXPECT_TRUE(state->unsaved_changes);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::properties);
    // Property blocks are 16 bytes each, so block 33 starts at byte 528. Unlike a colour record,
    // this one needs the tileset number, because each tileset has its own properties.
    EXPECT_EQ(
        state->undo_history.newest(),
        (UndoRecord{
            .tileset = 6, .kind = UndoKind::bytes, .store = ByteStore::properties, .offset = 33 * 16, .length = 16}));
    EXPECT_FALSE(current_tileset().arrangements_modified);

    // Nothing was saved since start-up, so undoing the only action returns to the saved point and
    // clears unsaved_changes.
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_EQ(current_tileset().properties[33], PropertyBlock{});
    EXPECT_FALSE(state->unsaved_changes);
}

// Storing bytes the block holds already changes nothing and records nothing: Undo then takes
// back the store before it, bringing back the bytes that one replaced.
TEST_F(EditOperationsTest, StoringTheSamePropertiesIsNoUnsavedChange) {
    state->selection.arrangement = ArrangementNumber{33};
    const PropertyBlock block = {0x80, 0, 0x40, 0, 0x10, 0, 0x08, 0, 0x04, 0, 0, 0, 0, 0, 0, 0x80};
    store_properties(*state, block);
    ASSERT_EQ(current_tileset().properties[33], block);
    state->undo_history.mark_saved();  // as a save leaves it
    state->note_changes();

    store_properties(*state, block);
    EXPECT_EQ(current_tileset().properties[33], block);
    EXPECT_FALSE(state->unsaved_changes);
    EXPECT_EQ(state->undo_history.size(), 1);

    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_EQ(current_tileset().properties[33], PropertyBlock{});
    // The saved point now lies ahead of the undone action, so going back counts as an unsaved
    // change; the redo below reaches that point again and clears it.
    EXPECT_TRUE(state->unsaved_changes);
    // Only the first store can be undone, which confirms that the equal one left no record.
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);
    ASSERT_EQ(redo(*state), RedoResult::redone);
    EXPECT_EQ(current_tileset().properties[33], block);
    EXPECT_FALSE(state->unsaved_changes);
}

}  // namespace
}  // namespace tessaloon::workspace
