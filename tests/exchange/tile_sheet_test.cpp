/*
 * Checks that tiles of 32 bytes survive the trip through a PNG sheet and that unsuitable sheets
 * are refused with a precise message. Tile bytes go through encode_tile_sheet, drawn() can redraw
 * the sheet the way another program might save it, and decode_tile_sheet turns the file back into
 * tiles, taking pixels by palette index or by colour. A subpalette with one colour at two indices
 * shows when the current tiles are needed to settle which index a pixel means. Further tests pin
 * layout, transparency, padding and the grey ramp.
 */
#include "exchange/tile_sheet.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/png_picture.hpp"
#include "support/generated_bytes.hpp"
#include "test_png.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::exchange {
namespace {

using ::testing::HasSubstr;
using workspace::Bgr555;

// Both sizes hold 896 tiles of 8 × 8 pixels: 32 across by 28 down, or 16 across by 56 down.
constexpr PictureSize kWideSheet{256, 224};
constexpr PictureSize kNarrowSheet{128, 448};
// With no columns given, either width is accepted and the file's own size decides the layout.
constexpr SheetShape kTilesetSheet{.tile_count = kStoredTileCount, .columns = std::nullopt};
// Two indices of the subpalette with a duplicate colour that hold the same one.
constexpr std::uint8_t kFirstOfTwins = 4;
// It has to be the higher of the two, because a colour without other evidence resolves to its
// lowest index.
constexpr std::uint8_t kSecondOfTwins = 9;

PictureSize size_of(SheetColumns columns) { return columns == SheetColumns::thirty_two ? kWideSheet : kNarrowSheet; }

// Sixteen distinct colours; the 8-bit files below set the low three bits of each channel, so
// that the reduction to 5 bits shows.
SheetColours test_colours(std::string name = "subpalette 2 of palette 6/1") {
    SheetColours colours;
    // Each component stays within 0..31, from (0, 31, 0) at index 0 to (30, 16, 15) at index 15,
    // and blue equals the index, so no two entries are alike.
    for (int i = 0; i < 16; ++i) colours.colours[std::size_t(i)] = workspace::to_bgr555({i * 2, 31 - i, i});
    colours.name = std::move(name);
    return colours;
}

SheetColours colours_with_twins() {
    SheetColours colours = test_colours();
    colours.colours[kSecondOfTwins] = colours.colours[kFirstOfTwins];
    return colours;
}

std::uint32_t rgb_of(Bgr555 colour, std::uint32_t low_bits = 0x07) {
    // The display value has the low three bits of each channel clear, so the OR fills them: (6,
    // 28, 3) is 0x30E018 and becomes 0x37E71F. Reduced to five bits it is the same colour again,
    // and with low_bits 0 the display value comes back unchanged.
    return workspace::to_display(colour).value | low_bits << 16 | low_bits << 8 | low_bits;
}

std::uint32_t rgba_of(Bgr555 colour) { return rgb_of(colour) << 8 | 0xFF; }

// Gets the pixel indices in sheet order by exporting the tiles and decoding the file. The colours
// do not affect the indices, so the grey ramp serves for every drawing. The result is taken
// unchecked, so the tiles must fill a sheet of the full size.
std::vector<std::uint8_t> sheet_indices(const std::vector<std::uint8_t>& tiles, SheetColumns columns) {
    return decode_png(encode_tile_sheet(tiles, grey_ramp(), columns), size_of(columns)).value().indices;
}

// How a sheet went out and came back: as exported, or re-saved by another program.
enum class Drawing {
    exported,
    palette_with_low_bits,   // indexed, the subpalette's colours with 3 more bits a channel
    permuted_palette,        // indexed, the palette reordered and the pixels remapped
    palette_beyond_sixteen,  // indexed, pixels use entries 16..31 that repeat the colours
    rgb,                     // 8 bits a channel
    rgba,                    // 8 bits a channel and opaque alpha
    rgb_sixteen_bits,        // 16 bits a channel
    grey,                    // 8-bit grey levels
};

// Index i of the subpalette sits at palette entry (7 i + 3) mod 16 of a permuted file.
std::uint8_t permuted(std::uint8_t index) { return static_cast<std::uint8_t>((7 * index + 3) % 16); }

// Redraws a sheet from its indices and the subpalette, so that the variants show the same picture
// up to the low bits and differ in how the PNG stores it. The grey variant is true to that only
// for colours whose three channels are equal.
std::vector<std::uint8_t> drawn(Drawing drawing, const std::vector<std::uint8_t>& tiles, const SheetColours& colours,
                                SheetColumns columns) {
    const PictureSize size = size_of(columns);
    const auto width = std::uint32_t(size.width);
    const auto height = std::uint32_t(size.height);
    const std::vector<std::uint8_t> indices = sheet_indices(tiles, columns);
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> rows;
    switch (drawing) {
    case Drawing::exported: return encode_tile_sheet(tiles, colours, columns);
    case Drawing::palette_with_low_bits:
        for (const Bgr555 colour : colours.colours) palette.push_back(rgb_of(colour));
        return indexed_png_with_palette(width, height, indices, palette);
    case Drawing::permuted_palette:
        palette.resize(16);
        // The palette entry and the pixel must move by the same mapping. 7 shares no factor with
        // 16, so no two indices collide: 0 goes to 3, 4 to 15 and 9 to 2.
        for (std::uint8_t i = 0; i < 16; ++i) palette[permuted(i)] = rgb_of(colours.colours[i]);
        for (const std::uint8_t index : indices) rows.push_back(permuted(index));
        return indexed_png_with_palette(width, height, rows, palette);
    case Drawing::palette_beyond_sixteen:
        // Sixteen greys fill entries 0..15, which no pixel uses, so index 4 is stored as 20 and
        // can be understood only through its colour.
        palette = dark_greys(16);
        for (const Bgr555 colour : colours.colours) palette.push_back(rgb_of(colour));
        for (const std::uint8_t index : indices) rows.push_back(static_cast<std::uint8_t>(index + 16));
        return indexed_png_with_palette(width, height, rows, palette);
    case Drawing::rgb:
    case Drawing::rgba:
    case Drawing::rgb_sixteen_bits:
        for (const std::uint8_t index : indices) {
            const std::uint32_t rgb = rgb_of(colours.colours[index]);
            for (const int shift : {16, 8, 0}) {
                const auto channel = std::uint8_t(rgb >> shift);
                if (drawing != Drawing::rgb_sixteen_bits) {
                    rows.push_back(channel);
                    continue;
                }
                // The PNG library takes 16-bit samples in the machine's byte order.
                const std::uint16_t sample = std::uint16_t(channel << 8 | 0x5A);
                // 0x5A fills the low byte, so a channel of 0x37 becomes 0x375A and only the high
                // byte carries the colour.
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(&sample);
                rows.insert(rows.end(), bytes, bytes + 2);
            }
            if (drawing == Drawing::rgba) rows.push_back(0xFF);
        }
        if (drawing == Drawing::rgba) return png_file(width, height, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, rows);
        return png_file(width, height, drawing == Drawing::rgb ? 8 : 16, SPNG_COLOR_TYPE_TRUECOLOR, rows);
    case Drawing::grey:
        // The low byte is the blue channel, which equals the grey level only because the caller
        // passes the grey ramp.
        for (const std::uint8_t index : indices) rows.push_back(std::uint8_t(rgb_of(colours.colours[index]) & 0xFF));
        return png_file(width, height, 8, SPNG_COLOR_TYPE_GRAYSCALE, rows);
    }
    return {};
}

// The tiles with every pixel of the second twin index turned into the first.
std::vector<std::uint8_t> twins_joined(std::vector<std::uint8_t> tiles) {
    // A tile is 8 × 8 pixels of four bits, 32 bytes, so the size must be a multiple of 32 or the
    // last view would run past the end.
    for (std::size_t at = 0; at < tiles.size(); at += 32) {
        const workspace::MutableTileBytes tile(tiles.data() + at, 32);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (workspace::read_pixel(tile, {row, column}) == kSecondOfTwins)
                    workspace::write_pixel(tile, {row, column}, kFirstOfTwins);
            }
        }
    }
    return tiles;
}

}  // namespace

// Stands outside the unnamed namespace because argument-dependent lookup searches the namespace of
// SheetColumns itself and does not look into an unnamed namespace nested there. Inside it,
// GoogleTest would miss this overload and print the parameter another way.
void PrintTo(SheetColumns columns, std::ostream* out) { *out << tiles_across(columns) << " across"; }

namespace {

struct ReadingCase {
    const char* name;
    Drawing drawing;
    bool twins;          // the subpalette holds one colour at two indices
    bool knows_current;  // the import is given the tiles as they are now
    SheetReading reading;
    bool twins_join;  // without the current tiles, the second twin reads as the first
};

void PrintTo(const ReadingCase& test, std::ostream* out) { *out << test.name; }

class SheetReadingTest : public ::testing::TestWithParam<std::tuple<ReadingCase, SheetColumns>> {};

// Eleven cases times two layouts make 22 tests. They show that reading by index keeps the twins
// apart even without the current tiles, since the pixel stores its index. Reading by colour needs
// the current tiles to tell 4 from 9, and without them both come back as 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetReadingTest,
    ::testing::Combine(
        ::testing::Values(
            ReadingCase{"exported", Drawing::exported, true, true, SheetReading::by_index, false},
            ReadingCase{"exported_read_without_the_tiles", Drawing::exported, true, false, SheetReading::by_index,
                        false},
            ReadingCase{"palette_with_low_bits", Drawing::palette_with_low_bits, false, true, SheetReading::by_index,
                        false},
            ReadingCase{"permuted_palette", Drawing::permuted_palette, false, true, SheetReading::by_colour, false},
            ReadingCase{"permuted_palette_with_a_duplicate_colour", Drawing::permuted_palette, true, true,
                        SheetReading::by_colour, false},
            ReadingCase{"palette_entries_beyond_sixteen", Drawing::palette_beyond_sixteen, true, true,
                        SheetReading::by_colour, false},
            ReadingCase{"rgb_with_a_duplicate_colour", Drawing::rgb, true, true, SheetReading::by_colour, false},
            ReadingCase{"rgba_with_a_duplicate_colour", Drawing::rgba, true, true, SheetReading::by_colour, false},
            ReadingCase{"rgb_sixteen_bits", Drawing::rgb_sixteen_bits, true, true, SheetReading::by_colour, false},
            ReadingCase{"rgb_read_without_the_tiles", Drawing::rgb, true, false, SheetReading::by_colour, true},
            ReadingCase{"permuted_palette_read_without_the_tiles", Drawing::permuted_palette, true, false,
                        SheetReading::by_colour, true}),
        ::testing::Values(SheetColumns::thirty_two, SheetColumns::sixteen)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param).name) + "_" + std::to_string(tiles_across(std::get<1>(test.param))) +
               "_across";
    });

TEST_P(SheetReadingTest, ReadsEveryPixelAsItsIndexOrByColourWithoutMovingDuplicates) {
    const auto& [test, columns] = GetParam();
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 7);
    const std::vector<std::uint8_t> indices = sheet_indices(tiles, columns);
    ASSERT_TRUE(std::ranges::count(indices, kFirstOfTwins) > 0 && std::ranges::count(indices, kSecondOfTwins) > 0)
        << "the tiles must use both twin indices for the case to show anything";
    const SheetColours colours = test.twins ? colours_with_twins() : test_colours();

    const auto read =
        decode_tile_sheet(drawn(test.drawing, tiles, colours, columns), colours, kTilesetSheet,
                          test.knows_current ? std::span<const std::uint8_t>(tiles) : std::span<const std::uint8_t>());
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read.value().reading, test.reading);
    EXPECT_EQ(read.value().columns, columns);
    // Where the twins join, the expected tiles have their 9s rewritten as 4s; otherwise the bytes
    // must return unchanged.
    EXPECT_TRUE(read.value().tiles == (test.twins_join ? twins_joined(tiles) : tiles));
}

TEST(SheetColourTest, AGreySheetIsReadByItsLevelsAgainstTheGreyRamp) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 9);
    const auto read =
        decode_tile_sheet(drawn(Drawing::grey, tiles, grey_ramp(), kDefaultSheetColumns), grey_ramp(), kTilesetSheet);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read.value().reading, SheetReading::by_colour);
    EXPECT_TRUE(read.value().tiles == tiles);
}

TEST(SheetColourTest, AChangedPixelOfADuplicateColourTakesTheLowestIndexAndTheOthersKeepTheirs) {
    // Tile 0 is all the second twin; pixel (1, 0) becomes the twins' colour from another one.
    std::vector<std::uint8_t> tiles(kStoredTileCount * 32);
    const workspace::MutableTileBytes tile0(tiles.data(), 32);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) workspace::write_pixel(tile0, {row, column}, kSecondOfTwins);
    // This is the one pixel of tile 0 whose old index does not have the twins' colour, so the
    // picture below changes it alone.
    workspace::write_pixel(tile0, {0, 1}, 2);
    const SheetColours colours = colours_with_twins();
    // Outside tile 0 the picture shows the colour of index 0, which is what the zeroed tiles hold,
    // so nothing changes there.
    std::vector<std::uint32_t> pixels(std::size_t(kWideSheet.width) * std::size_t(kWideSheet.height),
                                      rgba_of(colours.colours[0]));
    // All 64 pixels of tile 0 take the twins' colour. For the 63 that held 9 it agrees with the
    // index they have, so they keep it; the pixel that held 2 must choose and gets 4.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[std::size_t(y * kWideSheet.width + x)] = rgba_of(colours.colours[kFirstOfTwins]);

    const auto read = decode_tile_sheet(rgba_png(256, 224, pixels), colours, kTilesetSheet, tiles);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    const workspace::TileBytes back(read.value().tiles.data(), 32);
    EXPECT_EQ(workspace::read_pixel(back, {0, 0}), kSecondOfTwins);
    EXPECT_EQ(workspace::read_pixel(back, {0, 1}), kFirstOfTwins);
    EXPECT_EQ(workspace::read_pixel(back, {7, 7}), kSecondOfTwins);
}

TEST(SheetColourTest, TransparentPixelsAreIndexZeroWhateverTheirColour) {
    const SheetColours colours = test_colours();
    std::vector<std::uint32_t> pixels(256 * 8, rgba_of(colours.colours[1]));
    pixels[0] = 0x12345600;                                // fully transparent, a colour of no subpalette
    pixels[1] = rgba_of(colours.colours[3]) & 0xFFFFFF01;  // nearly transparent: its colour counts
    // Entry 0 of an indexed file is see-through, and holds a colour of no subpalette.
    std::vector<std::uint32_t> palette = {0x123456};
    // The extra entry at the front moves colour i to entry i + 1, so the 2 in the indices below
    // means colour 1 and the file cannot be read by index.
    for (const Bgr555 colour : colours.colours) palette.push_back(rgb_of(colour));
    std::vector<std::uint8_t> indices(256 * 8, 2);
    indices[0] = 0;
    // An RGB file's see-through colour, again one of no subpalette.
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The RGB file has no alpha, so pixel 0 gets the exact colour that is declared
        // see-through, and the shift drops the alpha of the others.
        const std::uint32_t colour = i == 0 ? 0x123456 : pixels[i] >> 8;
        rgb.insert(rgb.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
    }
    // Transparency comes in three forms here: an alpha channel, a see-through palette entry and a
    // see-through RGB colour. If the colour of pixel 0 were looked up, the sheet would be refused.
    for (const auto& png : {rgba_png(256, 8, pixels), indexed_png_with_palette(256, 8, indices, palette, 1),
                            png_file(256, 8, 8, SPNG_COLOR_TYPE_TRUECOLOR, rgb, {}, 0, 0x123456)}) {
        const auto read = decode_tile_sheet(png, colours, {});
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(read.value().reading, SheetReading::by_colour);
        const workspace::TileBytes tile0(read.value().tiles.data(), 32);
        EXPECT_EQ(workspace::read_pixel(tile0, {0, 0}), 0);
        EXPECT_EQ(workspace::read_pixel(tile0, {0, 2}), 1);
    }
    // Pixel (0, 1) is checked apart from the loop, as the indexed file has colour 1 there and the
    // other two have colour 3.
    const auto rgba = decode_tile_sheet(rgba_png(256, 8, pixels), colours, {});
    EXPECT_EQ(workspace::read_pixel(workspace::TileBytes(rgba.value().tiles.data(), 32), {0, 1}), 3);
}

TEST(TileSheetTest, TileNSitsAtColumnNModTheTilesAcrossAndRowNDivThem) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 7);
    const workspace::TileBytes tile40(tiles.data() + 40 * 32, 32);
    const struct {
        SheetColumns columns;
        PictureSize size;
        // Tile 40 is column 8 of row 1 with 32 across, so the pixel lies at x 66, y 13; with 16
        // across it is column 8 of row 2, so y is 21.
        int x, y;  // where pixel (row 5, column 2) of tile 40 lies
    } layouts[] = {{SheetColumns::thirty_two, kWideSheet, 8 * 8 + 2, 8 + 5},
                   {SheetColumns::sixteen, kNarrowSheet, 8 * 8 + 2, 2 * 8 + 5}};
    for (const auto& layout : layouts) {
        const auto picture = decode_png(encode_tile_sheet(tiles, test_colours(), layout.columns), layout.size);
        ASSERT_TRUE(picture.has_value()) << picture.error().message;
        EXPECT_TRUE(picture.value().indexed);
        EXPECT_EQ(picture.value().size, layout.size);
        EXPECT_EQ(picture.value().indices[std::size_t(layout.y * layout.size.width + layout.x)],
                  workspace::read_pixel(tile40, {5, 2}));
    }
    EXPECT_EQ(tile_sheet_size(kStoredTileCount, kDefaultSheetColumns), kWideSheet);
}

TEST(TileSheetTest, ASheetIsDrawnWithTheSubpaletteAndIndexZeroIsTransparent) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kStoredTileCount * 32, 5);
    const SheetColours colours = test_colours();
    const std::vector<std::uint8_t> png = encode_tile_sheet(tiles, colours, kDefaultSheetColumns);
    const std::vector<std::uint32_t> shown = decoded_rgba(png);
    const auto indices = decode_png(png, kWideSheet).value().indices;
    ASSERT_EQ(shown.size(), indices.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // For index 0 only the alpha is checked, against 0, as the colour bits are copied from the
        // decoded pixel. Elsewhere the export must have the plain display colour, low bits clear
        // and opaque: index 3 gives 0x30E018FF.
        const std::uint32_t expected =
            indices[i] == 0 ? (shown[i] & 0xFFFFFF00) : (rgb_of(colours.colours[indices[i]], 0) << 8 | 0xFF);
        ASSERT_EQ(shown[i], expected) << "pixel " << i << " of index " << int(indices[i]);
    }
}

TEST(TileSheetTest, RawTilesOfAnyCountFillWholeRowsPaddedWithIndexZero) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(17 * 32, 3);
    // 17 tiles need two rows of 16 or one row of 32, so both layouts pad to 32 tiles.
    for (const auto& [columns, padded] :
         {std::pair{SheetColumns::sixteen, 32}, std::pair{SheetColumns::thirty_two, 32}}) {
        const std::vector<std::uint8_t> png = encode_tile_sheet(tiles, grey_ramp(), columns);
        const auto back = decode_tile_sheet(png, grey_ramp(), {.tile_count = std::nullopt, .columns = columns});
        ASSERT_TRUE(back.has_value()) << back.error().message;
        // Without a tile count the decoder returns the padding as tiles too: 1024 bytes, of which
        // the first 544 are the input. The size has to be asserted first, as the two comparisons
        // below reach into those bytes.
        ASSERT_EQ(back.value().tiles.size(), std::size_t(padded) * 32);
        EXPECT_TRUE(std::equal(tiles.begin(), tiles.end(), back.value().tiles.begin()));
        EXPECT_TRUE(std::all_of(back.value().tiles.begin() + 17 * 32, back.value().tiles.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(TileSheetTest, RawTilesGoOutThirtyTwoAcrossWhenTheyFillRowsOfThirtyTwo) {
    // 896 and 64 fill 28 and 2 rows of 32. 48 would leave half a row empty and 17 fills whole rows
    // of neither width, so both fall to 16.
    EXPECT_EQ(default_sheet_columns(896), SheetColumns::thirty_two);
    EXPECT_EQ(default_sheet_columns(64), SheetColumns::thirty_two);
    EXPECT_EQ(default_sheet_columns(48), SheetColumns::sixteen);
    EXPECT_EQ(default_sheet_columns(17), SheetColumns::sixteen);
    EXPECT_EQ(sheet_columns(16), SheetColumns::sixteen);
    EXPECT_EQ(sheet_columns(32), SheetColumns::thirty_two);
    EXPECT_EQ(sheet_columns(24), std::nullopt);
}

TEST(TileSheetTest, TheGreyRampRunsFromBlackToWhiteInSixteenDistinctSteps) {
    const SheetColours grey = grey_ramp();
    EXPECT_EQ(grey.colours.front(), Bgr555{0});
    EXPECT_EQ(grey.colours.back(), Bgr555{0x7FFF});
    // Strictly rising values prove the steps distinct, and reading a grey sheet by colour depends
    // on that.
    for (std::size_t i = 1; i < grey.colours.size(); ++i) EXPECT_LT(grey.colours[i - 1], grey.colours[i]);
}

TEST(TileSheetTest, IndexedSheetsOfEveryBitDepthGiveTheirIndices) {
    // Pixel x of each row holds x mod 4 at 2 bits, packed four to a byte; the palette's four
    // entries are the first four of the grey ramp, so the file reads by index.
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < 4; ++i) palette.push_back(workspace::to_display(grey_ramp().colours[std::size_t(i)]).value);
    // A row of 256 pixels at 2 bits is 64 bytes. PNG puts the leftmost pixel in the highest bits,
    // so 0b00011011 reads 0, 1, 2, 3.
    std::vector<std::uint8_t> rows(64 * 8, 0b00011011);
    const auto back = decode_tile_sheet(png_file(256, 8, 2, SPNG_COLOR_TYPE_INDEXED, rows, palette), grey_ramp(), {});
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(back.value().reading, SheetReading::by_index);
    const workspace::TileBytes tile0(back.value().tiles.data(), 32);
    for (int column = 0; column < 8; ++column) EXPECT_EQ(workspace::read_pixel(tile0, {3, column}), column % 4);
}

struct RefusedSheet {
    const char* name;
    std::vector<std::uint8_t> png;
    SheetShape shape;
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
    std::vector<std::uint32_t> pixels(256 * 224, rgba_of(colours.colours[3]));
    // Pixel x 37, y 201 lies in tile column 4 of row 25, which is 25 * 32 + 4 = 804, the number
    // the message must name. The colour is opaque, as full transparency would make it index 0.
    pixels[201 * 256 + 37] = 0xF8A000FF;
    return rgba_png(256, 224, pixels);
}

std::vector<std::uint8_t> indexed_with_index(std::uint8_t index) {
    std::vector<std::uint8_t> indices(128 * 448, 1);
    // Pixel x 5, y 300 lies in column 0 of row 37, tile 37 * 16 = 592. Index 16 is the first
    // beyond the sixteen palette entries below.
    indices[300 * 128 + 5] = index;
    std::vector<std::uint32_t> palette;
    for (const Bgr555 colour : test_colours().colours) palette.push_back(rgb_of(colour));
    return indexed_png_with_palette(128, 448, indices, palette);
}

std::vector<std::uint8_t> small_sheet() {
    // One blank tile pads to a row of 16, a 128 × 8 file whose header can then be given another
    // size.
    return encode_tile_sheet(std::vector<std::uint8_t>(32), grey_ramp(), SheetColumns::sixteen);
}

const std::string kTilesetSizes =
    "a sheet of 896 tiles is 256 × 224 pixels (32 tiles across) or 128 × 448 pixels (16 tiles across)";
// Both limits come to the same 16384 tiles: 512 rows of 32 or 1024 rows of 16.
const std::string kRawSizes =
    "a tile sheet is a multiple of 8 pixels high and 256 pixels wide (32 tiles across, at most 4096 pixels high) or "
    "128 pixels wide (16 tiles across, at most 8192 pixels high)";

// Several sizes miss narrowly: 136 is one tile wider than 128, 216 one row short of 224 and 8200
// one row above 8192. A sheet of 256 × 16 would do for raw tiles, but its case asks for 16 across.
// The rewritten headers announce sizes without pixel data to match, so the refusal has to come
// from the header.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSheetTest,
    ::testing::Values(
        RefusedSheet{"too_wide", indexed_png(136, 448, std::vector<std::uint8_t>(136 * 448)), kTilesetSheet,
                     "is 136 × 448 pixels; " + kTilesetSizes},
        RefusedSheet{"too_short", indexed_png(256, 216, std::vector<std::uint8_t>(256 * 216)), kTilesetSheet,
                     "is 256 × 216 pixels; " + kTilesetSizes},
        RefusedSheet{"no_rows", with_header_size(small_sheet(), 128, 0), kTilesetSheet,
                     "has a width or height of 0 or beyond what a PNG file may have; " + kTilesetSizes},
        RefusedSheet{"huge_header", with_header_size(small_sheet(), 60000, 60000), kTilesetSheet,
                     "is 60000 × 60000 pixels; " + kTilesetSizes},
        RefusedSheet{"raw_tiles_too_wide",
                     indexed_png(200, 8, std::vector<std::uint8_t>(200 * 8)),
                     {},
                     "is 200 × 8 pixels; " + kRawSizes},
        RefusedSheet{"raw_tiles_past_the_most",
                     with_header_size(small_sheet(), 128, 8200),
                     {},
                     "is 128 × 8200 pixels; " + kRawSizes},
        RefusedSheet{"another_layout_than_asked",
                     encode_tile_sheet(std::vector<std::uint8_t>(64 * 32), grey_ramp(), SheetColumns::thirty_two),
                     {.tile_count = std::nullopt, .columns = SheetColumns::sixteen},
                     "is 256 × 16 pixels; a tile sheet is a multiple of 8 pixels high and 128 pixels wide"},
        RefusedSheet{"colour_not_in_the_subpalette", rgba_with_foreign_pixel(), kTilesetSheet,
                     "pixel (37, 201) of tile 804 is #F8A000, which subpalette 2 of palette 6/1 does not hold; the "
                     "nearest colours it holds are #C09860 (index 12) and #D09068 (index 13)"},
        RefusedSheet{"index_beyond_the_palette", indexed_with_index(16), kTilesetSheet,
                     "pixel (5, 300) of tile 592 has colour index 16, beyond the 16 colours of the file's palette"},
        RefusedSheet{
            "truncated",
            truncated(encode_tile_sheet(testing::tile_like_bytes(896 * 32, 2), grey_ramp(), kDefaultSheetColumns)),
            kTilesetSheet, "is not a readable PNG file"},
        RefusedSheet{"not_a_png", std::vector<std::uint8_t>(64, 'x'), kTilesetSheet, "is not a readable PNG file"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(RefusedSheetTest, SaysWhatIsWrongAndWhere) {
    const auto read = decode_tile_sheet(GetParam().png, test_colours(), GetParam().shape);
    ASSERT_FALSE(read.has_value());
    EXPECT_THAT(read.error().message, HasSubstr(GetParam().problem));
}

}  // namespace
}  // namespace tessaloon::exchange
