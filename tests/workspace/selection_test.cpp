/*
 * Checks how selection calls change the selection and refill the working palette, a decoded copy
 * of 96 colour words from the image. Tests write words into the image, list the palette in a
 * tileset's catalogue with add_palette, then select or reload and compare colours. A write to the
 * image reaches the copy only through such a call, so the order of these steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor_state_fixture.hpp"
#include "rom/rom_image.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::workspace {
namespace {

// The palettes lie 0xC0 = 192 bytes apart, exactly 96 words of two bytes, so they adjoin without
// overlapping.
constexpr rom::FileOffset kFirstPalette{0x1A0000};
constexpr rom::FileOffset kSecondPalette{0x1A00C0};

using SelectionTest = EditorStateTest;

TEST_F(SelectionTest, SelectingATilesetBeforeAnyOpenReloadsBlack) {
    // A colour that is not black goes in first, so that black afterwards proves the palette was
    // rewritten; other tests here do the same.
    state->working_palette.colours.fill(DisplayColour{0x123456});
    state->selection.palette_entry = 3;
    select_tileset(*state, TilesetNumber{7});
    EXPECT_EQ(state->selection.tileset, TilesetNumber{7});
    EXPECT_EQ(state->selection.palette_entry, 0);
    EXPECT_EQ(tileset(7).catalogue.count, 0);
    for (const DisplayColour colour : state->working_palette.colours) EXPECT_EQ(colour, DisplayColour{});
}

TEST_F(SelectionTest, SelectingATilesetChangesOnlyTilesetAndPaletteEntry) {
    Selection& selection = state->selection;
    // Every field gets a value other than zero, so an unwanted reset of any of them would show.
    selection.tile = TileNumber{300};
    selection.arrangement = ArrangementNumber{700};
    selection.palette_entry = 2;
    selection.subpalette = 4;
    selection.colour = 9;
    selection.arrangement_scroll = 120;
    select_tileset(*state, TilesetNumber{2});
    EXPECT_EQ(selection.tileset, TilesetNumber{2});
    EXPECT_EQ(selection.palette_entry, 0);
    EXPECT_EQ(selection.tile, TileNumber{300});
    EXPECT_EQ(selection.arrangement, ArrangementNumber{700});
    EXPECT_EQ(selection.subpalette, 4);
    EXPECT_EQ(selection.colour, 9);
    EXPECT_EQ(selection.arrangement_scroll, 120);
}

TEST_F(SelectionTest, WorkingPaletteShowsEveryWordOfTheSelectedPalette) {
    fill_palette(kFirstPalette);
    state->image.set_word(kFirstPalette, 0x7FFF);
    add_palette(4, kFirstPalette);
    select_tileset(*state, TilesetNumber{4});
    // Each five-bit channel is shifted up by three with no rounding up: 31 becomes 0xF8, so white
    // shows as F8F8F8 and not FFFFFF.
    EXPECT_EQ(state->working_palette.colours[0], DisplayColour{0x00F8F8F8});
    // Starts at 1 because word 0 was replaced with 0x7FFF above.
    for (std::uint32_t k = 1; k < 96; ++k)
        EXPECT_EQ(state->working_palette.colours[k], to_display(Bgr555{palette_word(k)})) << k;
    // Subpalette 5, colour 15 comes from the last word of the palette.
    state->image.set_word(kFirstPalette + 190, 0x001F);
    reload_working_palette(*state);
    // Subpalette 5, colour 15 is entry 5 * 16 + 15 = 95, at byte 190. Red is in the low five bits
    // of the word but in the high byte of the display colour.
    EXPECT_EQ(state->working_palette.at(5, 15), DisplayColour{0x00F80000});
}

TEST_F(SelectionTest, BitFifteenOfAPaletteWordIsDropped) {
    // With the top bit dropped, 0x8000 is the same as 0 and 0xFFFF the same as 0x7FFF.
    state->image.set_word(kFirstPalette, 0x8000);
    state->image.set_word(kFirstPalette + 2, 0xFFFF);
    add_palette(0, kFirstPalette);
    state->working_palette.colours.fill(DisplayColour{0x123456});
    reload_working_palette(*state);
    EXPECT_EQ(state->working_palette.colours[0], DisplayColour{0});
    EXPECT_EQ(state->working_palette.colours[1], DisplayColour{0x00F8F8F8});
}

TEST_F(SelectionTest, SelectingAPaletteEntryReadsThatPalette) {
    fill_palette(kFirstPalette);
    state->image.set_word(kSecondPalette, 0x03E0);
    add_palette(0, kFirstPalette, 3, 0);
    // Both palettes go into tileset 0, as entries 0 and 1. The second starts with pure green, so
    // its first colour tells which palette was read.
    add_palette(0, kSecondPalette, 3, 1);
    select_palette_entry(*state, 1);
    EXPECT_EQ(state->selection.palette_entry, 1);
    EXPECT_EQ(state->working_palette.colours[0], DisplayColour{0x0000F800});
    select_palette_entry(*state, 0);
    EXPECT_EQ(state->working_palette.colours[0], to_display(Bgr555{palette_word(0)}));
}

TEST_F(SelectionTest, SelectingASubpaletteRereadsTheSamePalette) {
    fill_palette(kFirstPalette);
    add_palette(0, kFirstPalette);
    select_subpalette(*state, 0);
    const WorkingPalette before = state->working_palette;
    state->selection.colour = 7;
    select_subpalette(*state, 3);
    EXPECT_EQ(state->selection.subpalette, 3);
    EXPECT_EQ(state->working_palette.colours, before.colours);
    // The working palette holds all six subpalettes at once, so changing the subpalette moves only
    // the index: 3 * 16 + 7 = 55.
    EXPECT_EQ(current_display_colour(*state), before.colours[48 + 7]);
}

TEST_F(SelectionTest, ReloadAfterAColourWriteChangesThatEntryOnly) {
    fill_palette(kFirstPalette);
    add_palette(0, kFirstPalette);
    reload_working_palette(*state);
    const WorkingPalette before = state->working_palette;
    // A subpalette takes 32 bytes and a colour 2, so this is byte 74, word 37, which is entry 2 *
    // 16 + 5 in the loop below. 0x7C00 is pure blue.
    state->image.set_word(kFirstPalette + 32 * 2 + 2 * 5, 0x7C00);
    reload_working_palette(*state);
    for (int entry = 0; entry < kWorkingPaletteSize; ++entry) {
        const auto at = static_cast<std::size_t>(entry);
        const DisplayColour expected = entry == 2 * 16 + 5 ? DisplayColour{0x000000F8} : before.colours[at];
        EXPECT_EQ(state->working_palette.colours[at], expected) << entry;
    }
}

TEST_F(SelectionTest, ReadsTheCatalogueSlotEvenWhenTheTilesetListsNoPalettes) {
    // A slot left by an earlier image still names a palette; only the count was reset.
    fill_palette(kFirstPalette);
    add_palette(0, kFirstPalette);
    tileset(0).catalogue.count = 0;
    reload_working_palette(*state);
    EXPECT_EQ(state->working_palette.colours[3], to_display(Bgr555{palette_word(3)}));
}

TEST_F(SelectionTest, APaletteThatDoesNotLieInsideTheImageShowsBlack) {
    struct Case {
        std::uint32_t offset;
        bool inside;
    };
    // The first start is the last that fits, and the second runs one byte over the end. For
    // 0xFFFFFFF0, adding 192 in 32 bits wraps to 0xB0, so a bounds check on that sum alone would
    // let it through.
    const Case cases[] = {
        {rom::kRomImageSize - kPaletteBytes, true},
        {rom::kRomImageSize - kPaletteBytes + 1, false},
        {rom::kRomImageSize, false},
        {0xFFFFFFF0, false},  // an address below bank 0xC0, wrapped round
    };
    for (const Case& test : cases) {
        // This is the low byte of the image's last word, which makes the word 0x001F, red, and it
        // becomes colour 95 only when the palette ends exactly at the image's end.
        state->image.bytes()[rom::kRomImageSize - 2] = 0x1F;
        // Cleared for each case so that the new palette takes the first slot, the one selected;
        // otherwise the first case's palette would be read every time.
        tileset(0).catalogue = {};
        add_palette(0, rom::FileOffset{test.offset});
        state->working_palette.colours.fill(DisplayColour{0x123456});
        reload_working_palette(*state);
        const DisplayColour last = state->working_palette.colours[95];
        EXPECT_EQ(last, test.inside ? DisplayColour{0x00F80000} : DisplayColour{}) << std::hex << test.offset;
        EXPECT_EQ(state->working_palette.colours[0], DisplayColour{}) << std::hex << test.offset;
    }
}

TEST_F(SelectionTest, PaletteEntryTextIsSignedGroupSlashIndex) {
    struct Case {
        std::int8_t group;
        std::int8_t index;
        const char* text;
    };
    const Case cases[] = {{3, 0, "3/0"}, {12, 1, "12/1"}, {31, 10, "31/10"}, {-128, 127, "-128/127"}};
    // The palettes are added in the order of the cases, so slot k belongs to cases[k]. The last
    // case takes both ends of the int8_t range, which must come out as numbers and not as
    // characters.
    for (const Case& test : cases) add_palette(9, kFirstPalette, test.group, test.index);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(palette_entry_text(state->workspace, TilesetNumber{9}, k), cases[k].text);
}

}  // namespace
}  // namespace tessaloon::workspace
