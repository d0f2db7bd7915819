/*
 * Runs editing operations on an editor state and checks what undo puts back: pixels, tilemap
 * entries and the modified flags that go with them. Calls to paint_pixel, place_tile and
 * cycle_flips each leave an action in the state's history. Undo takes the newest, restores the old
 * value in the tileset it came from and sets that tileset's flag back to its value before the
 * edit. The exception is a stream whose pointer lies in the relocation area, which keeps its flag
 * set.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "editor_state_fixture.hpp"
#include "rom/game_tables.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

class UndoTest : public EditorStateTest {
protected:
    // Only the flag is set; tests write the tiles, entries and pointers they depend on themselves.
    void SetUp() override { state->workspace.rom_loaded = true; }

    int pixel(int t, int tile, CellPosition at) { return read_pixel(tileset(t).tile(TileNumber{tile}), at); }
};

TEST_F(UndoTest, NothingToUndoChangesNothing) {
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);
    EXPECT_FALSE(state->unsaved_changes);
    EXPECT_TRUE(state->undo_history.empty());
}

TEST_F(UndoTest, UndoesADragNewestFirstAndRestoresTheFlagAtTheEnd) {
    state->selection.colour = 5;
    // Written directly, so these pixels enter neither the history nor the flags. The values 8 to
    // 15 are all different and none is the paint colour 5, so every paint is a real change and a
    // value restored to the wrong column shows.
    for (int c = 0; c < 8; ++c) write_pixel(current_tileset().tile(TileNumber{3}), {4, c}, c + 8);
    for (int c = 0; c < 8; ++c) ASSERT_TRUE(paint_pixel(*state, TileNumber{3}, {4, c}));
    ASSERT_EQ(state->undo_history.size(), 8);
    for (int c = 7; c >= 0; --c) {
        ASSERT_EQ(undo(*state), UndoResult::undone);
        EXPECT_EQ(pixel(0, 3, {4, c}), c + 8);
        if (c > 0) {
            EXPECT_EQ(pixel(0, 3, {4, c - 1}), 5) << "undid more than one pixel";
        }
        // Each record carries the flag as it was before its own pixel. Seven of them saw it
        // already set; the one for column 0 saw it clear, so it clears only with the last undo.
        EXPECT_EQ(current_tileset().graphics_modified, c > 0);
        // Back at the state of the start only once every pixel is.
        EXPECT_EQ(state->unsaved_changes, c > 0);
    }
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);
}

TEST_F(UndoTest, UndoesALayerTwoPixelInTheTileItWasPaintedIn) {
    state->selection.tile = TileNumber{100};
    state->selection.colour = 1;
    // The record must hold the full tile number, 100 + 512 = 612. Were it to hold the selected
    // tile, 100, undo would restore the wrong one.
    const TileNumber layer_two{state->selection.tile.value + kSheetTileCount};
    ASSERT_TRUE(paint_pixel(*state, layer_two, {0, 0}));
    EXPECT_EQ(state->undo_history.newest().item, 612);
    EXPECT_EQ(pixel(0, 612, {0, 0}), 1);
    undo(*state);
    EXPECT_EQ(pixel(0, 612, {0, 0}), 0);
}

TEST_F(UndoTest, UndoingAnEntryRestoresItAndOnlyTheArrangementsFlag) {
    state->selection.arrangement = ArrangementNumber{44};
    current_tileset().set_entry(ArrangementNumber{44}, {2, 1}, TilemapEntry{0xC123});
    // Set by hand, with no record behind it, so that an undo which reset both flags would be
    // caught.
    current_tileset().graphics_modified = true;
    place_tile(*state, {2, 1});
    cycle_flips(*state, {2, 1});
    undo(*state);
    // Undoing the flip leaves the entry place_tile wrote, and the arrangements flag stays set
    // because place_tile had set it before the flip was recorded.
    EXPECT_EQ(current_tileset().entry(ArrangementNumber{44}, {2, 1}), TilemapEntry{0x0800});
    EXPECT_TRUE(current_tileset().arrangements_modified);
    undo(*state);
    EXPECT_EQ(current_tileset().entry(ArrangementNumber{44}, {2, 1}), TilemapEntry{0xC123});
    EXPECT_FALSE(current_tileset().arrangements_modified);
    EXPECT_TRUE(current_tileset().graphics_modified);
}

TEST_F(UndoTest, UndoesInTheTilesetOfTheChangeWhicheverIsCurrent) {
    select_tileset(*state, TilesetNumber{3});
    state->selection.colour = 6;
    ASSERT_TRUE(paint_pixel(*state, TileNumber{10}, {1, 1}));
    place_tile(*state, {0, 0});
    // Undo has to find tileset 3 through the record; the selection now says 5 and must still say
    // so afterwards.
    select_tileset(*state, TilesetNumber{5});
    undo(*state);
    undo(*state);
    EXPECT_EQ(pixel(3, 10, {1, 1}), 0);
    EXPECT_EQ(tileset(3).entry(ArrangementNumber{0}, {0, 0}), TilemapEntry{});
    EXPECT_FALSE(tileset(3).graphics_modified);
    EXPECT_FALSE(tileset(3).arrangements_modified);
    EXPECT_EQ(state->selection.tileset, TilesetNumber{5});
}

TEST_F(UndoTest, TheHundredAndFirstChangeCanNoLongerBeUndone) {
    state->selection.colour = 1;
    // Each change goes to a tile of its own, so the one pushed out of the hundred kept can be told
    // apart: it is the pixel in tile 0.
    for (int n = 0; n < 101; ++n) ASSERT_TRUE(paint_pixel(*state, TileNumber{n}, {0, 0}));
    for (int n = 0; n < 100; ++n) ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_EQ(undo(*state), UndoResult::nothing_to_undo);
    EXPECT_EQ(pixel(0, 0, {0, 0}), 1) << "the first change was undone";
    for (int n = 1; n < 101; ++n) EXPECT_EQ(pixel(0, n, {0, 0}), 0) << n;
    // The last undo restored the flag saved by the second change, which the first had set.
    EXPECT_TRUE(current_tileset().graphics_modified);
}

// A save that moved a tileset's stream into the relocation area left its pointer there; every
// later save rewrites that area, so undoing must not stop the tileset from being stored.
struct RelocationCase {
    // Picks the edit to make and, with it, which pointer table and which modified flag the case is
    // about.
    UndoKind kind;
    std::uint32_t pointer;
    bool flag_after_undo;
};

void PrintTo(const RelocationCase& test, std::ostream* out) {
    *out << (test.kind == UndoKind::pixel ? "pixel" : "entry") << " record, pointer 0x" << std::hex << test.pointer;
}

class UndoOfARelocatedTileset : public UndoTest, public ::testing::WithParamInterface<RelocationCase> {};

TEST_P(UndoOfARelocatedTileset, KeepsItsFlagWhileItsPointerLiesInTheExpansionArea) {
    const RelocationCase& test = GetParam();
    const bool pixel_edit = test.kind == UndoKind::pixel;
    // The pointer is in place before the edit and the undo, since it decides whether undo may
    // clear the flag.
    state->image.set_pointer(pixel_edit ? rom::kGraphicsPointerTable : rom::kArrangementPointerTable, 8,
                             rom::HiromAddress{test.pointer});
    // The other stream's pointer is relocated too; it must not sway this record's flag.
    state->image.set_pointer(pixel_edit ? rom::kArrangementPointerTable : rom::kGraphicsPointerTable, 8,
                             rom::HiromAddress{0xFA0000});
    select_tileset(*state, TilesetNumber{8});
    state->selection.colour = 3;
    if (pixel_edit)
        ASSERT_TRUE(paint_pixel(*state, TileNumber{0}, {0, 0}));
    else
        place_tile(*state, {0, 0});
    ASSERT_EQ(undo(*state), UndoResult::undone);
    const Tileset& edited = tileset(8);
    // The flag was clear before the edit, so plain undo would clear it; true here means the
    // pointer overrode the recorded value.
    EXPECT_EQ(pixel_edit ? edited.graphics_modified : edited.arrangements_modified, test.flag_after_undo);
    // The data goes back in all cases, whatever happens to the flag. The stream that was not
    // edited is checked too and must still be blank.
    EXPECT_EQ(pixel(8, 0, {0, 0}), 0);
    EXPECT_EQ(edited.entry(ArrangementNumber{0}, {0, 0}), TilemapEntry{});
}

// 0xF00000 and 0xEFFFFF sit on either side of the boundary: the first keeps the flag, the second
// lets undo clear it. 0x80000000 is negative as a signed 32-bit number and so falls below the
// boundary, though unsigned it would lie far above.
INSTANTIATE_TEST_SUITE_P(Pointers, UndoOfARelocatedTileset,
                         ::testing::Values(RelocationCase{UndoKind::pixel, 0xFA0000, true},
                                           RelocationCase{UndoKind::pixel, 0xF00000, true},
                                           RelocationCase{UndoKind::pixel, 0xEFFFFF, false},
                                           RelocationCase{UndoKind::pixel, 0xC40000, false},
                                           // Read as a signed number, as loading reads it.
                                           RelocationCase{UndoKind::pixel, 0x80000000, false},
                                           RelocationCase{UndoKind::arrangement_entry, 0xFA0000, true},
                                           RelocationCase{UndoKind::arrangement_entry, 0xEFFFFF, false}));

}  // namespace
}  // namespace tessaloon::workspace
