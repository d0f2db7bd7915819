#include "exchange/tile_sheet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/png_picture.hpp"
#include "support/generated_bytes.hpp"
#include "test_png.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::exchange {
namespace {

using ::testing::HasSubstr;
using workspace::Bgr555;

constexpr int kSheetWidth = 128;

// Sixteen distinct colours with the low three bits of each 8-bit channel left over, so that
// the reduction to 5 bits shows.
SheetColours test_colours(std::string name = "subpalette 2 of palette 6/1") {
    SheetColours colours;
    for (int i = 0; i < 16; ++i) colours.colours[std::size_t(i)] = workspace::to_bgr555({i * 2, 31 - i, i});
    colours.name = std::move(name);
    return colours;
}

std::uint32_t rgba_of(Bgr555 colour, std::uint32_t low_bits = 0x07) {
    const std::uint32_t rgb = workspace::to_display(colour).value;
    return ((rgb | low_bits << 16 | low_bits << 8 | low_bits) << 8) | 0xFF;
}

// The sheet's pixels as RGBA, each index drawn with its colour.
std::vector<std::uint32_t> rgba_sheet(const std::vector<std::uint8_t>& tiles, const SheetColours& colours) {
    const auto indices = decode_png(encode_tile_sheet(tiles, colours), {kSheetWidth, 4096});
    std::vector<std::uint32_t> pixels;
    for (const std::uint8_t index : indices.value.indices) pixels.push_back(rgba_of(colours.colours[index]));
    return pixels;
}

TEST(TileSheetTest, AnIndexedSheetOfATilesetsStoredTilesComesBackExactly) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 7);
    const std::vector<std::uint8_t> png = encode_tile_sheet(tiles, test_colours());

    const auto picture = decode_png(png, {kSheetWidth, 448});
    ASSERT_TRUE(picture.read()) << picture.problem;
    EXPECT_TRUE(picture.value.indexed);
    EXPECT_EQ(picture.value.size, (PictureSize{128, 448}));
    // Tile n sits at column n mod 16, row n div 16: pixel (2, 5) of tile 17 is at (8 + 2, 8 + 5).
    const workspace::TileBytes tile17(tiles.data() + 17 * 32, 32);
    EXPECT_EQ(picture.value.indices[std::size_t(13 * 128 + 10)], workspace::read_pixel(tile17, {5, 2}));

    const auto back = decode_tile_sheet(png, test_colours(), kStoredTileCount);
    ASSERT_TRUE(back.read()) << back.problem;
    EXPECT_EQ(back.value, tiles);
}

TEST(TileSheetTest, ASheetIsDrawnWithTheSubpaletteAndIndexZeroIsTransparent) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 5);
    const SheetColours colours = test_colours();
    const std::vector<std::uint8_t> png = encode_tile_sheet(tiles, colours);
    const std::vector<std::uint32_t> shown = decoded_rgba(png);
    const auto indices = decode_png(png, {kSheetWidth, 448}).value.indices;
    ASSERT_EQ(shown.size(), indices.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::uint32_t expected =
            indices[i] == 0 ? (shown[i] & 0xFFFFFF00) : rgba_of(colours.colours[indices[i]], 0);
        ASSERT_EQ(shown[i], expected) << "pixel " << i << " of index " << int(indices[i]);
    }
}

TEST(TileSheetTest, RawTilesOfAnyCountFillWholeRowsPaddedWithIndexZero) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(17 * 32, 3);
    const std::vector<std::uint8_t> png = encode_tile_sheet(tiles, grey_ramp());
    const auto back = decode_tile_sheet(png, grey_ramp(), std::nullopt);
    ASSERT_TRUE(back.read()) << back.problem;
    ASSERT_EQ(back.value.size(), 32u * 32);
    EXPECT_TRUE(std::equal(tiles.begin(), tiles.end(), back.value.begin()));
    EXPECT_TRUE(std::all_of(back.value.begin() + 17 * 32, back.value.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(TileSheetTest, TheGreyRampRunsFromBlackToWhiteInSixteenDistinctSteps) {
    const SheetColours grey = grey_ramp();
    EXPECT_EQ(grey.colours.front(), Bgr555{0});
    EXPECT_EQ(grey.colours.back(), Bgr555{0x7FFF});
    for (std::size_t i = 1; i < grey.colours.size(); ++i) EXPECT_LT(grey.colours[i - 1], grey.colours[i]);
}

TEST(TileSheetTest, AnRgbSheetIsReadByItsColoursReducedToFiveBits) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 11);
    const SheetColours colours = test_colours();
    const auto back = decode_tile_sheet(rgba_png(128, 448, rgba_sheet(tiles, colours)), colours, kStoredTileCount);
    ASSERT_TRUE(back.read()) << back.problem;
    EXPECT_EQ(back.value, tiles);
}

TEST(TileSheetTest, AnRgbPixelTakesTheFirstMatchingColourAndATransparentOneIsIndexZero) {
    SheetColours colours = test_colours();
    colours.colours[9] = colours.colours[4];
    std::vector<std::uint32_t> pixels(128 * 8, rgba_of(colours.colours[1]));
    pixels[0] = rgba_of(colours.colours[9]);
    pixels[1] = 0x12345600;  // fully transparent, a colour of no subpalette
    const auto back = decode_tile_sheet(rgba_png(128, 8, pixels), colours, std::nullopt);
    ASSERT_TRUE(back.read()) << back.problem;
    const workspace::TileBytes tile0(back.value.data(), 32);
    EXPECT_EQ(workspace::read_pixel(tile0, {0, 0}), 4);
    EXPECT_EQ(workspace::read_pixel(tile0, {0, 1}), 0);
    EXPECT_EQ(workspace::read_pixel(tile0, {0, 2}), 1);
}

TEST(TileSheetTest, IndexedSheetsOfEveryBitDepthGiveTheirIndices) {
    // Pixel x of each row holds x mod 4 at 2 bits, packed four to a byte.
    std::vector<std::uint8_t> rows(32 * 8, 0b00011011);
    const auto back =
        decode_tile_sheet(test_png(128, 8, 2, SPNG_COLOR_TYPE_INDEXED, rows, 4), grey_ramp(), std::nullopt);
    ASSERT_TRUE(back.read()) << back.problem;
    const workspace::TileBytes tile0(back.value.data(), 32);
    for (int column = 0; column < 8; ++column) EXPECT_EQ(workspace::read_pixel(tile0, {3, column}), column % 4);
}

struct RefusedSheet {
    const char* name;
    std::vector<std::uint8_t> png;
    std::string problem;
};

void PrintTo(const RefusedSheet& sheet, std::ostream* out) { *out << sheet.name; }

class RefusedSheetTest : public ::testing::TestWithParam<RefusedSheet> {};

std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> png) {
    png.resize(png.size() / 2);
    return png;
}

std::vector<std::uint8_t> rgba_with_foreign_pixel() {
    const SheetColours colours = test_colours();
    std::vector<std::uint32_t> pixels(128 * 448, rgba_of(colours.colours[3]));
    pixels[201 * 128 + 37] = 0xF8A000FF;
    return rgba_png(128, 448, pixels);
}

std::vector<std::uint8_t> indexed_with_index(std::uint8_t index) {
    std::vector<std::uint8_t> indices(128 * 448, 1);
    indices[300 * 128 + 5] = index;
    return indexed_png(128, 448, indices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSheetTest,
    ::testing::Values(
        RefusedSheet{"too_wide", indexed_png(136, 448, std::vector<std::uint8_t>(136 * 448)),
                     "is 136 × 448 pixels; a sheet of 896 tiles is 128 × 448 pixels"},
        RefusedSheet{"too_short", indexed_png(128, 440, std::vector<std::uint8_t>(128 * 440)),
                     "is 128 × 440 pixels; a sheet of 896 tiles is 128 × 448 pixels"},
        RefusedSheet{"colour_not_in_the_subpalette", rgba_with_foreign_pixel(),
                     "pixel (37, 201) has colour #F8A000, which is not in subpalette 2 of palette 6/1"},
        RefusedSheet{"index_above_fifteen", indexed_with_index(16),
                     "pixel (5, 300) has colour index 16; a tile pixel takes 0..15"},
        RefusedSheet{"truncated", truncated(encode_tile_sheet(testing::tile_like_bytes(896 * 32, 2), grey_ramp())),
                     "is not a readable PNG file"},
        RefusedSheet{"not_a_png", std::vector<std::uint8_t>(64, 'x'), "is not a readable PNG file"},
        RefusedSheet{"huge_header", indexed_png(128, 40000, std::vector<std::uint8_t>(128 * 40000)), "is larger than"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(RefusedSheetTest, SaysWhatIsWrongAndWhere) {
    const auto read = decode_tile_sheet(GetParam().png, test_colours(), kStoredTileCount);
    EXPECT_FALSE(read.read());
    EXPECT_THAT(read.problem, HasSubstr(GetParam().problem));
}

}  // namespace
}  // namespace tessaloon::exchange
