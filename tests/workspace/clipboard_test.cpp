/*
 * Checks two paths into the workspace: a picture turned back into a tile through a sixteen-colour
 * subpalette, and tiles or arrangements copied to the clipboard and pasted elsewhere. The picture
 * tests use plain values and no editor state. The clipboard tests fill the current tileset, let a
 * copy call put the data in state->clipboard, then hand that data to the paste call and compare
 * bytes, modified flags and undo history. The copied value is held in an optional, so a copy has
 * to come before each dereference.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "editor_state_fixture.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

using Subpalette = std::array<DisplayColour, kColoursPerSubpalette>;

// Sixteen different colours, as a working palette holds them (low three bits clear), with
// colour 9 repeated at 12.
Subpalette test_subpalette() {
    // 0x0421 is 1 + 32 + 1024, so each step of i adds one to all three five-bit components. Colour
    // i has red i + 3, green i and blue i; at i = 15 red is 18, still below 32, so no component
    // carries into the next.
    Subpalette colours{};
    for (std::uint32_t i = 0; i < colours.size(); ++i)
        colours[i] = to_display(Bgr555{static_cast<std::uint16_t>(0x0421 * i + 3)});
    colours[12] = colours[9];
    return colours;
}

// Row 0 holds indices 0 to 7 and row 3 holds 9 to 15 and then 0, so with row 1 supplying 8 every
// index from 0 to 15 occurs, including the ambiguous 12 (row 2, column 6).
TileCopy tile_with_every_index() {
    TileCopy tile{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) write_pixel(tile, {row, column}, (row * 3 + column) % 16);
    }
    return tile;
}

TEST(TileFromPicture, GivesBackTheTileItsPictureWasDrawnFromUpToRepeatedColours) {
    const Subpalette colours = test_subpalette();
    TileCopy tile = tile_with_every_index();
    // Index 12 draws as colour 9 and so comes back as 9.
    const TileFromPicture found = tile_from_picture(picture_of_tile(tile, colours), colours);
    // An ASSERT, because the loop below dereferences the tile.
    ASSERT_TRUE(found.tile.has_value());
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            const int index = read_pixel(tile, {row, column});
            EXPECT_EQ(read_pixel(*found.tile, {row, column}), index == 12 ? 9 : index);
        }
    }
}

// A picture made elsewhere: what one pixel holds decides whether the picture is a tile.
struct PictureCase {
    std::string name;
    // A display word, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    std::uint32_t pixel_at_row_5_column_2;
    bool accepted;
};

// GoogleTest finds this by its name and argument type, and then reports a failing case by its name
// instead of by its raw bytes.
void PrintTo(const PictureCase& test, std::ostream* out) { *out << test.name; }

class PictureColours : public ::testing::TestWithParam<PictureCase> {};

// The rest of the picture is colour 0, which always matches, so the pixel at row 5, column 2 alone
// decides the result. It is also the only position that a refusal can report as unmatched.
TEST_P(PictureColours, AcceptOnlyColoursWhoseFiveBitComponentsAreInTheSubpalette) {
    const Subpalette colours = test_subpalette();
    TilePicture picture;
    picture.fill(colours[0]);
    picture[5 * kTileSide + 2] = DisplayColour{GetParam().pixel_at_row_5_column_2};
    const TileFromPicture found = tile_from_picture(picture, colours);
    EXPECT_EQ(found.tile.has_value(), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(found.unmatched, (CellPosition{5, 2}));
    }
}

// The base word is 0x0421 * 4 + 3 = 0x1087: red 7, green 4, blue 4, displayed as 0x00382020.
// Setting the low bits gives 0x003F2727, which has the same components. Adding 8 gives blue 5
// beside green 4, a pair no subpalette colour has, and black fails because red is at least 3 in
// all of them.
INSTANTIATE_TEST_SUITE_P(
    Pixels, PictureColours,
    ::testing::Values(PictureCase{"exact_colour", to_display(Bgr555{0x0421 * 4 + 3}).value, true},
                      // 8-bit components with their low three bits set stand for the same 5-bit colour.
                      PictureCase{"low_bits_set", to_display(Bgr555{0x0421 * 4 + 3}).value | 0x00070707, true},
                      PictureCase{"one_step_off_in_blue", to_display(Bgr555{0x0421 * 4 + 3}).value + 0x08, false},
                      PictureCase{"black_not_in_the_subpalette", 0x00000000, false}),
    [](const auto& test) { return test.param.name; });

class ClipboardTest : public EditorStateTest {
protected:
    // Tile n holds the bytes n * 40 to n * 40 + 31, so no two of the four tiles share a byte value
    // and the largest, 151, fits in a byte. Tile 2, for example, runs from 80 to 111. The image
    // counts as loaded because pasting tiles is refused otherwise.
    void SetUp() override {
        state->workspace.rom_loaded = true;
        state->selection.tileset = TilesetNumber{7};
        for (int n = 0; n < 4; ++n) {
            for (int byte = 0; byte < kTileBytes; ++byte) {
                current_tileset().tile(TileNumber{n})[static_cast<std::size_t>(byte)] =
                    static_cast<std::uint8_t>(n * 40 + byte);
            }
        }
    }
};

TEST_F(ClipboardTest, PastesACopiedTileAsOneActionThatSetsTheGraphicsFlag) {
    copy_tiles(*state, TileBlock{TileNumber{2}});
    ASSERT_TRUE(state->clipboard.tiles.has_value());
    current_tileset().tile(TileNumber{2})[0] = 0xEE;  // the copy keeps what the tile held
    ASSERT_TRUE(paste_tiles(*state, TileNumber{900}, *state->clipboard.tiles).changed);
    const TileBytes pasted = current_tileset().tile(TileNumber{900});
    EXPECT_EQ(pasted[0], 80);
    EXPECT_EQ(pasted[31], 80 + 31);
    EXPECT_TRUE(current_tileset().graphics_modified);
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::paste);
    // A paste that would change no byte reports no change and adds no undo step, so the history
    // still has one action below.
    EXPECT_FALSE(paste_tiles(*state, TileNumber{900}, *state->clipboard.tiles).changed) << "the same bytes again";
    EXPECT_EQ(state->undo_history.size(), 1);
}

TEST_F(ClipboardTest, PastesNoTileBeforeAnImageIsOpened) {
    state->workspace.rom_loaded = false;
    // Copying needs no open image: the clipboard is filled here even though the paste that follows
    // is refused.
    copy_tiles(*state, TileBlock{TileNumber{1}});
    EXPECT_FALSE(paste_tiles(*state, TileNumber{3}, *state->clipboard.tiles).changed);
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(current_tileset().graphics_modified);
}

TEST_F(ClipboardTest, PastesAnArrangementsEntriesAndPropertiesTogether) {
    state->selection.arrangement = ArrangementNumber{10};
    // Cells run row by row, so cell 6 is row 1, column 2 and holds 0x0806. Each entry differs,
    // which would show a cell pasted in the wrong place.
    for (int cell = 0; cell < kEntriesPerArrangement; ++cell) {
        current_tileset().set_entry(ArrangementNumber{10}, {cell / 4, cell % 4},
                                    TilemapEntry{static_cast<std::uint16_t>(0x0800 + cell)});
    }
    current_tileset().properties[10].fill(0x42);
    copy_arrangement(*state);

    // The paste goes to the arrangement selected at that moment, not to the one copied from.
    state->selection.arrangement = ArrangementNumber{1023};
    ASSERT_TRUE(paste_arrangement(*state, *state->clipboard.arrangement));
    for (int cell = 0; cell < kEntriesPerArrangement; ++cell) {
        EXPECT_EQ(current_tileset().entry(ArrangementNumber{1023}, {cell / 4, cell % 4}).value, 0x0800 + cell);
    }
    EXPECT_EQ(current_tileset().properties[1023], current_tileset().properties[10]);
    EXPECT_TRUE(current_tileset().arrangements_modified);
    EXPECT_EQ(state->undo_history.size(), 1);
    // One action to undo, though it is made of two records: a single undo has to cover both.
    EXPECT_EQ(state->undo_history.record_count(), 2);
}

// The copy comes from arrangement 0 and goes back onto it with one property byte altered. The
// entries are therefore equal to those in place, and the flag stays clear although the paste as a
// whole reports a change.
TEST_F(ClipboardTest, AnArrangementWithOnlyOtherPropertiesLeavesTheArrangementsFlag) {
    copy_arrangement(*state);
    ArrangementCopy copy = *state->clipboard.arrangement;
    copy.properties[15] = 0x99;
    ASSERT_TRUE(paste_arrangement(*state, copy));
    EXPECT_FALSE(current_tileset().arrangements_modified);
    EXPECT_EQ(current_tileset().properties[0][15], 0x99);
}

}  // namespace
}  // namespace tessaloon::workspace
