/*
 * Checks the reading and writing of palette files in three formats: GIMP text, JASC text and raw
 * 16-bit words. One parameterised suite sends the same colours through write, recognise and read
 * for each format, and single tests pin the exact bytes written, the reduction of 8-bit components
 * to 5 bits and the rule that tells text from raw. A last suite feeds malformed files to the
 * reader and looks for the expected words in its error. The tests share helpers but no state, so
 * their order does not matter.
 */
#include "exchange/palette_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaloon::exchange {
namespace {

using ::testing::HasSubstr;
using workspace::Bgr555;

// 96 distinct colours, every component value 0..31 used.
ColourList palette_entry_colours() {
    ColourList colours;
    for (int i = 0; i < 96; ++i) colours.push_back(workspace::to_bgr555({i % 32, (i * 7) % 32, 31 - i % 32}));
    return colours;
}

// The view of a string literal ends before its terminating NUL, so the file is just the visible
// text; a literal with a NUL inside would be cut short there.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The name becomes part of the generated test name, so it may hold only letters, digits and
// underscores and must differ from case to case.
struct FormatCase {
    const char* name;
    PaletteFormat format;
};

void PrintTo(const FormatCase& test, std::ostream* out) { *out << test.name; }

class PaletteFormatTest : public ::testing::TestWithParam<FormatCase> {};

INSTANTIATE_TEST_SUITE_P(Formats, PaletteFormatTest,
                         ::testing::Values(FormatCase{"gimp", PaletteFormat::gimp},
                                           FormatCase{"raw", PaletteFormat::raw},
                                           FormatCase{"jasc", PaletteFormat::jasc}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(PaletteFormatTest, ColoursWrittenAreRecognisedAndReadBackExactly) {
    const ColourList colours = palette_entry_colours();
    const std::vector<std::uint8_t> file = write_palette_file(colours, GetParam().format, "palette 6/1");
    EXPECT_EQ(recognise_palette_file(file), GetParam().format);
    const auto back = read_palette_file(file);
    ASSERT_TRUE(back.has_value()) << back.error().message;
    EXPECT_EQ(back.value(), colours);
}

TEST(PaletteFileTest, TextFormatsCarryTheColoursAsTheEditorShowsThem) {
    const ColourList colours = {workspace::to_bgr555({31, 20, 0}), Bgr555{0}};
    // A 5-bit component is shown times eight: 31 gives 248 and 20 gives 160. GIMP lines pad the
    // numbers to three places, JASC lines do not.
    const std::string gimp = write_gimp_palette(colours, "palette 6/1");
    EXPECT_EQ(gimp,
              "GIMP Palette\nName: palette 6/1\nColumns: 16\n#\n"
              "248 160   0\tsubpalette 0 colour 0\n"
              "  0   0   0\tsubpalette 0 colour 1\n");
    EXPECT_EQ(write_jasc_palette(colours), "JASC-PAL\r\n0100\r\n2\r\n248 160 0\r\n0 0 0\r\n");
    // Red sits in the low five bits and green above it, so (31, 20, 0) is 31 + 20 * 32 = 671 =
    // 0x029F, stored low byte first.
    EXPECT_EQ(write_raw_palette(colours), (std::vector<std::uint8_t>{0x9F, 0x02, 0x00, 0x00}));
}

TEST(PaletteFileTest, ColoursFromOtherProgramsAreReducedToFiveBits) {
    // GIMP and Krita write any 8-bit values, with comments and blank lines between.
    const auto gimp = read_gimp_palette("GIMP Palette\r\nName: x\r\n# made elsewhere\r\n\r\n255 7 8 Untitled\r\n");
    ASSERT_TRUE(gimp.has_value()) << gimp.error().message;
    // 255, 7 and 8 lose their low three bits and become 31, 0 and 1; the trailing name is no part
    // of the colour.
    EXPECT_EQ(gimp.value(), (ColourList{workspace::to_bgr555({31, 0, 1})}));
    const auto jasc = read_jasc_palette("JASC-PAL\n0100\n1\n15 16 255\n\n");
    ASSERT_TRUE(jasc.has_value()) << jasc.error().message;
    EXPECT_EQ(jasc.value(), (ColourList{workspace::to_bgr555({1, 2, 31})}));
}

TEST(PaletteFileTest, OnlyAWholeFirstLineMakesAFileText) {
    EXPECT_EQ(recognise_palette_file(bytes_of("GIMP Palette\r\n1 2 3\n")), PaletteFormat::gimp);
    EXPECT_EQ(recognise_palette_file(bytes_of("JASC-PAL\n0100\n")), PaletteFormat::jasc);
    // Raw words that begin like a text format's first line stay raw.
    EXPECT_EQ(recognise_palette_file(bytes_of("GIMP Palettes")), PaletteFormat::raw);
    // Recognition does not weigh the length: these 9 bytes count as raw although an odd number of
    // bytes is refused on reading.
    EXPECT_EQ(recognise_palette_file(bytes_of("JASC-PALx")), PaletteFormat::raw);
}

TEST(PaletteFileTest, BitFifteenOfARawWordIsNoColourBit) {
    const auto raw = read_raw_palette(std::vector<std::uint8_t>{0xFF, 0xFF});
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw.value(), (ColourList{Bgr555{0x7FFF}}));
}

struct RefusedPalette {
    const char* name;
    std::vector<std::uint8_t> file;
    std::string problem;
};

void PrintTo(const RefusedPalette& test, std::ostream* out) { *out << test.name; }

class RefusedPaletteTest : public ::testing::TestWithParam<RefusedPalette> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPaletteTest,
    ::testing::Values(
        RefusedPalette{"gimp_component_above_255", bytes_of("GIMP Palette\n#\n1 2 256\n"),
                       "line 3: expected red, green and blue, each 0..255"},
        RefusedPalette{"gimp_two_components", bytes_of("GIMP Palette\n1 2\n"), "line 2: expected red, green and blue"},
        RefusedPalette{"gimp_without_colours", bytes_of("GIMP Palette\nName: empty\n"), "holds no colours"},
        RefusedPalette{"jasc_count_differs", bytes_of("JASC-PAL\n0100\n3\n1 2 3\n"),
                       "line 3 announces 3 colours, but 1 follow"},
        RefusedPalette{"jasc_wrong_version", bytes_of("JASC-PAL\n0200\n1\n1 2 3\n"),
                       "line 2: expected the version \"0100\""},
        RefusedPalette{"jasc_negative_component", bytes_of("JASC-PAL\n0100\n1\n-1 2 3\n"), "line 4: expected"},
        RefusedPalette{"raw_odd_length", std::vector<std::uint8_t>(191), "holds 191 bytes"},
        RefusedPalette{"raw_empty", {}, "is empty"},
        RefusedPalette{"raw_too_many_colours", std::vector<std::uint8_t>(514), "holds 257 colours, more than 256"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(RefusedPaletteTest, SaysWhatIsWrongAndWhere) {
    const auto read = read_palette_file(GetParam().file);
    ASSERT_FALSE(read.has_value());
    EXPECT_THAT(read.error().message, HasSubstr(GetParam().problem));
}

}  // namespace
}  // namespace tessaloon::exchange
