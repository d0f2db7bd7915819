/*
 * Pins down the bit layouts the workspace relies on: four-plane tiles, fifteen-bit colours with
 * their display form, tilemap entries, and where a tileset keeps its tiles and entries. Most tests
 * compare against values worked out by hand, so that a reader and a writer sharing the same
 * mistake cannot pass together. Two sweeps then try every pixel with every colour, and every
 * sixteen-bit colour word, to show that a write stays in its place and that conversion there and
 * back loses only bit 15.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "workspace/colour.hpp"
#include "workspace/tile.hpp"
#include "workspace/tilemap_entry.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {
namespace {

using Tile = std::array<std::uint8_t, kTileBytes>;

// A tile whose 64 pixels all differ from their neighbours' patterns, so a write that spills
// into another pixel or another plane shows.
Tile patterned_tile() {
    Tile tile{};
    // As 37 is odd, the 32 products stay different modulo 256 and no two bytes of the tile are
    // equal: 11, 48, 85 and so on.
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return tile;
}

// With every bit set all four planes contribute, 1 + 2 + 4 + 8 = 15, so a plane that is not read
// lowers the result.
TEST(TileEncoding, ReadsColourFifteenFromATileOfOnes) {
    Tile tile;
    tile.fill(0xFF);
    for (int r = 0; r < kTileSide; ++r)
        for (int c = 0; c < kTileSide; ++c) EXPECT_EQ(read_pixel(tile, {r, c}), 15) << r << "," << c;
}

// Planes 0 and 1 of a row are at bytes row * 2 and row * 2 + 1, planes 2 and 3 sixteen bytes
// later, and the column's mask is 0x80 >> column. Row 3, column 2 thus uses bytes 6, 7, 22 and 23
// with mask 0x20.
TEST(TileEncoding, WritesEachPlaneBitOfTheRowAndColumn) {
    struct Case {
        std::uint8_t fill;
        CellPosition pixel;
        int colour;
        std::vector<std::pair<int, std::uint8_t>> changed;  // byte, its new value
    };
    const Case cases[] = {
        // Clearing the top-left pixel of a solid colour-15 tile clears bit 7 of each plane.
        {0xFF, {0, 0}, 0, {{0, 0x7F}, {1, 0x7F}, {16, 0x7F}, {17, 0x7F}}},
        // Colour 10 = planes 1 and 3, bottom-right pixel: bit 0 of bytes 15 and 31.
        {0x00, {7, 7}, 10, {{15, 0x01}, {31, 0x01}}},
        // Colour 5 = planes 0 and 2 at row 3, column 2: mask 0x20 in bytes 6 and 22.
        {0x00, {3, 2}, 5, {{6, 0x20}, {22, 0x20}}},
    };
    for (const Case& test : cases) {
        Tile tile;
        tile.fill(test.fill);
        write_pixel(tile, test.pixel, test.colour);
        // Built from the fill and the listed bytes only, so the comparison covers the unchanged
        // bytes too.
        Tile expected;
        expected.fill(test.fill);
        for (const auto& [at, value] : test.changed) expected[static_cast<std::size_t>(at)] = value;
        EXPECT_EQ(tile, expected) << "row " << test.pixel.row << " column " << test.pixel.column;
        EXPECT_EQ(read_pixel(tile, test.pixel), test.colour);
    }
}

TEST(TileEncoding, WritingAPixelLeavesTheOtherSixtyThreeAlone) {
    for (int r = 0; r < kTileSide; ++r) {
        for (int c = 0; c < kTileSide; ++c) {
            for (int colour = 0; colour < 16; ++colour) {
                // Starts from the pattern again for each colour, so one write cannot hide the
                // damage of an earlier one.
                const Tile before = patterned_tile();
                Tile tile = before;
                write_pixel(tile, {r, c}, colour);
                ASSERT_EQ(read_pixel(tile, {r, c}), colour);
                for (int r2 = 0; r2 < kTileSide; ++r2)
                    for (int c2 = 0; c2 < kTileSide; ++c2)
                        if (r2 != r || c2 != c) {
                            // Reads both tiles instead of comparing bytes, because the written
                            // pixel shares its four bytes with the other seven in its row.
                            ASSERT_EQ(read_pixel(tile, {r2, c2}), read_pixel(before, {r2, c2}))
                                << "writing " << r << "," << c << " changed " << r2 << "," << c2;
                        }
            }
        }
    }
}

TEST(ColourEncoding, ShiftsEachComponentIntoItsDisplayByte) {
    struct Case {
        std::uint16_t word;
        std::uint32_t display;
    };
    // Each five-bit component is shifted left by three and its low bits stay zero, so 31 becomes
    // 0xF8 and not 0xFF. Red moves from the lowest bits of the word to the third byte, and 0x8000
    // shows that bit 15 has no effect.
    const Case cases[] = {
        {0x7FFF, 0x00F8F8F8}, {0x001F, 0x00F80000}, {0x03E0, 0x0000F800},
        {0x7C00, 0x000000F8}, {0x8000, 0x00000000}, {0x0421, 0x00080808},
    };
    for (const Case& test : cases)
        EXPECT_EQ(to_display(Bgr555{test.word}), DisplayColour{test.display}) << std::hex << test.word;
}

TEST(ColourEncoding, DisplayComponentsGiveBackEveryFifteenBitColour) {
    // The counter is wider than sixteen bits; a sixteen-bit one would wrap to 0 after 0xFFFF and
    // the loop would not end.
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        const Bgr555 colour{static_cast<std::uint16_t>(w)};
        const ColourComponents components = components_of(to_display(colour));
        ASSERT_EQ(components.red, int(w & 0x1F));
        ASSERT_EQ(components.green, int((w >> 5) & 0x1F));
        ASSERT_EQ(components.blue, int((w >> 10) & 0x1F));
        ASSERT_EQ(to_bgr555(components), Bgr555{static_cast<std::uint16_t>(w & 0x7FFF)});
    }
}

TEST(ColourEncoding, ComponentsDropTheLowThreeBitsOfEachDisplayByte) {
    EXPECT_EQ(components_of(DisplayColour{0x00FF0700}), (ColourComponents{31, 0, 0}));
    // The top byte is ignored, 0x10 >> 3 gives green 2, and 0xFF >> 3 gives blue 31.
    EXPECT_EQ(components_of(DisplayColour{0xFF0010FF}), (ColourComponents{0, 2, 31}));
    EXPECT_EQ(to_bgr555({31, 0, 0}), Bgr555{0x001F});
    EXPECT_EQ(to_bgr555({1, 2, 3}), Bgr555{3 * 1024 + 2 * 32 + 1});
}

TEST(TilemapEntryFields, SplitsTileNumberPaletteAndFlips) {
    struct Case {
        std::uint16_t value;
        int tile;
        int palette;
        bool horizontal;
        bool vertical;
    };
    // The tile number is bits 0 to 8, the palette bits 10 to 12, and the flips bits 14 and 15. In
    // 0xCBFF, 0x0800 gives palette 2 and 0xC000 both flips.
    const Case cases[] = {
        {0xCBFF, 511, 2, true, true},  // bit 9 set and ignored
        {0x0805, 5, 2, false, false}, {0x4000, 0, 0, true, false},
        {0x8000, 0, 0, false, true},  {0x3DFF, 511, 7, false, false},  // priority and bit 9 belong to no field
    };
    for (const Case& test : cases) {
        const TilemapEntry entry{test.value};
        EXPECT_EQ(entry.tile(), TileNumber{test.tile}) << std::hex << test.value;
        EXPECT_EQ(entry.palette_number(), test.palette) << std::hex << test.value;
        EXPECT_EQ(entry.horizontal_flip(), test.horizontal) << std::hex << test.value;
        EXPECT_EQ(entry.vertical_flip(), test.vertical) << std::hex << test.value;
    }
}

TEST(TilesetStorage, KeepsEntriesLittleEndianInRowMajorCells) {
    auto tileset = std::make_unique<Tileset>();
    tileset->set_entry(ArrangementNumber{3}, {2, 1}, TilemapEntry{0xCBFF});
    // Sixteen entries of two bytes per arrangement, four to a row: (48 + 8 + 1) * 2 = 114.
    const std::size_t at = (3 * 16 + 2 * 4 + 1) * 2;
    EXPECT_EQ(tileset->arrangements[at], 0xFF);
    EXPECT_EQ(tileset->arrangements[at + 1], 0xCB);
    EXPECT_EQ(tileset->entry(ArrangementNumber{3}, {2, 1}), TilemapEntry{0xCBFF});
    // The mirrored cell stays empty, which rules out row and column being swapped.
    EXPECT_EQ(tileset->entry(ArrangementNumber{3}, {1, 2}), TilemapEntry{});
}

TEST(TilesetStorage, FindsTileNAtThirtyTwoTimesN) {
    auto tileset = std::make_unique<Tileset>();
    write_pixel(tileset->tile(TileNumber{1023}), {0, 0}, 1);
    // Colour 1 sets plane 0 only, and the leftmost column is bit 7, hence 0x80 in the tile's first
    // byte.
    EXPECT_EQ(tileset->graphics[1023 * 32], 0x80);
    // Goes through a const tileset, so the read-only way to a tile is shown to find the same bytes
    // as the writable one.
    EXPECT_EQ(read_pixel(std::as_const(*tileset).tile(TileNumber{1023}), {0, 0}), 1);
}

}  // namespace
}  // namespace tessaloon::workspace
