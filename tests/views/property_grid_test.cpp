/*
 * Checks both directions between an arrangement's property bytes and the hex text in its boxes,
 * along with the geometry of the box grid. Going out, the bytes of the selected arrangement in the
 * selected tileset become two-digit texts. Coming back, each text is parsed as a signed number,
 * cut to its low byte and stored under the same selection with an undo entry. The parsing and
 * geometry tests need no editor state, while the fixture tests select an arrangement first,
 * because both directions depend on that choice.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view_fixture.hpp"
#include "views/property_grid.hpp"

namespace tessaloon::views {
namespace {

using workspace::ArrangementNumber;
using workspace::PropertyBlock;

using PropertyGridTest = ViewTest;
using BoxTexts = std::array<std::string_view, kPropertyBoxCount>;

// The result holds only string_views, so the texts passed in must outlive it. Callers therefore
// keep the PropertyBoxTexts in a named local instead of passing a temporary.
BoxTexts views_of(const PropertyBoxTexts& texts) {
    BoxTexts views;
    for (std::size_t i = 0; i < texts.size(); ++i) views[i] = texts[i].view();
    return views;
}

TEST(PropertyText, IsReadAsBase16LikeStrtolWithASigned32BitResult) {
    struct Case {
        std::string_view text;
        std::int32_t value;
        std::uint8_t byte;
    };
    // The byte column is the low eight bits of the parsed value, so -16 gives 0xF0 and INT32_MIN
    // gives 0x00. Values beyond 32 bits stop at the nearest limit instead of wrapping, which is
    // why "80000000" reads as 0x7FFFFFFF. Parsing ends at the first character that is not a digit,
    // and text with no leading digits reads as 0.
    for (const Case& c : std::vector<Case>{
             {"7", 7, 0x07},
             {"1ff", 0x1FF, 0xFF},
             {"-1", -1, 0xFF},
             {"0x1A", 0x1A, 0x1A},
             {"0X1a", 0x1A, 0x1A},
             {" 3", 3, 0x03},
             {"\t\n\v\f\r3", 3, 0x03},
             {"12 34", 0x12, 0x12},
             {"+2c", 0x2C, 0x2C},
             {"g1", 0, 0x00},
             {"", 0, 0x00},
             {"-", 0, 0x00},
             {"+-1", 0, 0x00},
             {"- 1", 0, 0x00},
             {"0x", 0, 0x00},
             {"0xg", 0, 0x00},
             {"0x-1", 0, 0x00},
             {"-0x10", -16, 0xF0},
             {"Ab", 0xAB, 0xAB},
             {"7fffffff", 0x7FFFFFFF, 0xFF},
             {"80000000", 0x7FFFFFFF, 0xFF},
             {"fffffffff", 0x7FFFFFFF, 0xFF},
             {"-80000000", INT32_MIN, 0x00},
             {"-fffffffff", INT32_MIN, 0x00},
             {"-7fffffff", -0x7FFFFFFF, 0x01},
             // Only the first ten characters count.
             {"000000000012", 0, 0x00},
             {"00000000012", 1, 0x01},
             {"        12", 0x12, 0x12},
             {"         12", 1, 0x01},
             {"0x00000004ff", 4, 0x04},
         }) {
        // The quotes in the failure message make leading blanks and the empty text visible.
        EXPECT_EQ(parse_property_text(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(property_byte(c.text), c.byte) << '"' << c.text << '"';
    }
}

TEST_F(PropertyGridTest, BoxTextsAreTwoLowercaseHexDigitsOfTheCurrentArrangementsBytes) {
    state->selection.arrangement = ArrangementNumber{700};
    tileset().properties[700] = {0x00, 0x0A, 0xFF, 0x7B, 0x10, 0x01, 0x80, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0x9E};
    // The next arrangement and the same arrangement in tileset 0 get their own fill values, so
    // reading the wrong index would show up as "55" or "66" in the boxes.
    tileset().properties[701].fill(0x55);
    state->workspace.tileset(workspace::TilesetNumber{0}).properties[700].fill(0x66);

    const PropertyBoxTexts texts = property_box_texts(*state);

    const std::array<std::string_view, kPropertyBoxCount> expected = {"00", "0a", "ff", "7b", "10", "01", "80", "c3",
                                                                      "00", "00", "00", "00", "00", "00", "00", "9e"};
    EXPECT_EQ(views_of(texts), expected);
}

TEST_F(PropertyGridTest, ReadingBackStoresAllSixteenBoxesIntoTheCurrentArrangement) {
    state->selection.arrangement = ArrangementNumber{40};
    tileset().properties[41].fill(0x33);
    // Reading back accepts any text and never rejects a box. "1ff" keeps only 0xFF, "g1" and ""
    // store 0, and "-fffffffff" is held at INT32_MIN, whose low byte is 0.
    const BoxTexts texts = {"1ff",         "-1",        "0x1A",       " 3", "12 34", "g1", "",  "7",
                            "00000000012", "fffffffff", "-fffffffff", "AB", "0",     "5",  "e", "10"};

    read_back_properties(*state, texts);

    const PropertyBlock expected = {0xFF, 0xFF, 0x1A, 0x03, 0x12, 0x00, 0x00, 0x07,
                                    0x01, 0xFF, 0x00, 0xAB, 0x00, 0x05, 0x0E, 0x10};
    EXPECT_EQ(tileset().properties[40], expected);
    for (const std::uint8_t byte : tileset().properties[41]) EXPECT_EQ(byte, 0x33);
    // The store is recorded as a properties action, and it must leave the arrangements_modified
    // flag alone.
    EXPECT_EQ(state->undo_history.next_undo(), workspace::ActionKind::properties);
    EXPECT_FALSE(tileset().arrangements_modified);
}

TEST_F(PropertyGridTest, TextsWrittenByARefreshReadBackUnchanged) {
    state->selection.arrangement = ArrangementNumber{1023};
    PropertyBlock block{};
    // The bytes all differ, so a swapped pair of boxes would be noticed. The last one, 15 * 17 + 3
    // = 258, wraps to 2 in the cast.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 17 + 3);
    tileset().properties[1023] = block;

    const PropertyBoxTexts texts = property_box_texts(*state);
    read_back_properties(*state, views_of(texts));

    EXPECT_EQ(tileset().properties[1023], block);
}

TEST_F(PropertyGridTest, TypingIntoOneBoxChangesOnlyThatCellsByte) {
    state->selection.arrangement = ArrangementNumber{5};
    tileset().properties[5] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const PropertyBoxTexts shown = property_box_texts(*state);
    BoxTexts typed = views_of(shown);
    // Only this view is pointed at other text. The other fifteen still refer to the strings in
    // shown, as if the user had edited a single box.
    typed[6] = "7f";

    read_back_properties(*state, typed);

    EXPECT_EQ(tileset().properties[5], (PropertyBlock{1, 2, 3, 4, 5, 6, 0x7F, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(PropertyText, IsAByteWhenItIsOneOrTwoHexDigits) {
    struct Case {
        std::string_view text;
        bool byte;
    };
    // This check is stricter than the parser: " 1", "+1" and "0x1" all parse to 1 but do not count
    // as a byte, and neither does "100", which has three digits.
    for (const Case& c : {Case{"00", true}, Case{"ff", true}, Case{"Ff", true}, Case{"7", true}, Case{"a0", true},
                          Case{"", false}, Case{"100", false}, Case{"0x", false}, Case{"0x1", false}, Case{" 1", false},
                          Case{"1 ", false}, Case{"g", false}, Case{"-1", false}, Case{"+1", false}}) {
        EXPECT_EQ(property_text_is_byte(c.text), c.byte) << '"' << c.text << '"';
    }
}

TEST(PropertyBoxAt, FindsTheBoxUnderAPressAndNothingOutsideTheGrid) {
    struct Case {
        ClientPoint point;
        std::optional<int> box;
    };
    // Boxes are 20 pixels square, four to a row, numbered left to right and then down. The point
    // (45, 65) is in column 2 of row 3, so it gives 3 * 4 + 2 = 14. Coordinate 80 is the first one
    // outside.
    for (const Case& c : std::vector<Case>{{{0, 0}, 0},
                                           {{20, 0}, 1},
                                           {{19, 19}, 0},
                                           {{0, 20}, 4},
                                           {{79, 79}, 15},
                                           {{45, 65}, 14},
                                           {{80, 0}, std::nullopt},
                                           {{0, 80}, std::nullopt},
                                           {{-1, 5}, std::nullopt},
                                           {{5, 65535}, std::nullopt}}) {
        EXPECT_EQ(property_box_at(c.point), c.box) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(property_box_id(0), 8);
    EXPECT_EQ(property_box_id(15), 23);
}

TEST(PropertyBoxRect, LaysTheBoxesOutLikeTheArrangementsCells) {
    for (int box = 0; box < kPropertyBoxCount; ++box) {
        const ClientRect rect = property_box_rect(box);
        EXPECT_EQ(property_box_at(rect.top_left), box);
        // Width and height count pixels, so the last pixel inside is one less than their sum with
        // the corner. Testing both opposite corners ties the rectangle to the hit test in each
        // direction.
        EXPECT_EQ(property_box_at({rect.top_left.x + rect.size.width - 1, rect.top_left.y + rect.size.height - 1}),
                  box);
    }
}

}  // namespace
}  // namespace tessaloon::views
