/*
 * Tests the text form of a colour, first as pure conversion and then as an entry typed by the
 * user. Parsing accepts six hex digits after # or a BGR555 word after $ or 0x, and gives no value
 * for anything else. Formatting writes the # form, which must parse back to the same components.
 * The last fixture follows a parsed colour into the image, the working palette and the undo
 * history.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "view_fixture.hpp"
#include "views/colour_text.hpp"
#include "workspace/colour.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::views {
namespace {

using workspace::ColourComponents;

// One text and the components it should give; no colour means that the text must be refused. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct ColourTextCase {
    std::string name;
    std::string_view text;
    std::optional<ColourComponents> colour;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ColourTextCase& test, std::ostream* out) { *out << test.name; }

class ColourTextParsing : public ::testing::TestWithParam<ColourTextCase> {};

TEST_P(ColourTextParsing, TakesEitherFormAndRefusesAnythingElse) {
    const std::optional<ColourComponents> parsed = parse_colour_text(GetParam().text);
    EXPECT_EQ(parsed.has_value(), GetParam().colour.has_value());
    // Both sides are checked before either is dereferenced, so a mismatch fails above without
    // reading an empty optional.
    if (parsed && GetParam().colour) {
        EXPECT_EQ(*parsed, *GetParam().colour);
    }
}

// In a word, red takes the low five bits, green the next five and blue the five above: 0x2D6B is
// 11 + 11 * 32 + 11 * 1024. In the # form each byte is divided by 8, so 0x80 gives 16 and 0x07
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourTextParsing,
    ::testing::Values(
        ColourTextCase{"rgb_as_shown", "#F80080", ColourComponents{31, 0, 16}},
        ColourTextCase{"rgb_black", "#000000", ColourComponents{0, 0, 0}},
        // The sliders' rule: the low three bits of each byte are dropped.
        ColourTextCase{"rgb_white_drops_low_bits", "#FFFFFF", ColourComponents{31, 31, 31}},
        ColourTextCase{"rgb_just_below_a_step", "#07080F", ColourComponents{0, 1, 1}},
        ColourTextCase{"rgb_lowercase", "#ff1008", ColourComponents{31, 2, 1}},
        ColourTextCase{"rgb_with_blanks_around", "  #102030\t", ColourComponents{2, 4, 6}},
        ColourTextCase{"word_with_dollar", "$7FFF", ColourComponents{31, 31, 31}},
        ColourTextCase{"word_with_0x", "0x7C00", ColourComponents{0, 0, 31}},
        ColourTextCase{"word_with_capital_0X", "0X001F", ColourComponents{31, 0, 0}},
        ColourTextCase{"word_short", "$3e0", ColourComponents{0, 31, 0}},
        ColourTextCase{"word_zero", "$0", ColourComponents{0, 0, 0}},
        ColourTextCase{"word_mixed", "0x2D6B", ColourComponents{11, 11, 11}},
        ColourTextCase{"word_with_bit_15", "$8000", std::nullopt}, ColourTextCase{"word_ffff", "0xFFFF", std::nullopt},
        ColourTextCase{"word_of_five_digits", "$07FFF", std::nullopt},
        ColourTextCase{"word_without_digits", "$", std::nullopt},
        ColourTextCase{"0x_without_digits", "0x", std::nullopt}, ColourTextCase{"word_negative", "$-1", std::nullopt},
        ColourTextCase{"word_with_sign", "0x+12", std::nullopt},
        ColourTextCase{"word_with_trailing_text", "$7FFF!", std::nullopt},
        ColourTextCase{"word_without_prefix", "7FFF", std::nullopt},
        ColourTextCase{"rgb_of_five_digits", "#12345", std::nullopt},
        ColourTextCase{"rgb_of_seven_digits", "#1234567", std::nullopt},
        ColourTextCase{"rgb_not_hex", "#12G456", std::nullopt},
        ColourTextCase{"rgb_with_sign", "#-12345", std::nullopt},
        ColourTextCase{"rgb_with_inner_blank", "#12 456", std::nullopt}, ColourTextCase{"empty", "", std::nullopt},
        ColourTextCase{"blanks_only", "   ", std::nullopt}, ColourTextCase{"a_name", "red", std::nullopt}),
    [](const auto& test) { return test.param.name; });

TEST(ColourText, ShowsEachComponentAsItsByteAndReadsBackTheSameColour) {
    EXPECT_EQ(colour_text({31, 0, 16}).view(), "#F80080");
    EXPECT_EQ(colour_text({0, 0, 0}).view(), "#000000");
    // Components are shown as multiples of 8, so the bits dropped by parsing are already zero and
    // the round trip is exact. The fourth colour mixes unequal channels; component 8 gives 8, 23
    // and 4.
    for (int component = 0; component <= workspace::kComponentMax; ++component) {
        for (const ColourComponents colour :
             {ColourComponents{component, 0, 0}, ColourComponents{0, component, 0}, ColourComponents{0, 0, component},
              ColourComponents{component, 31 - component, component / 2}}) {
            const std::optional<ColourComponents> back = parse_colour_text(colour_text(colour).view());
            ASSERT_TRUE(back.has_value()) << colour_text(colour).view();
            EXPECT_EQ(*back, colour) << colour_text(colour).view();
        }
    }
}

// Sets up a catalogue with one palette at a known offset and selects colour 5 of subpalette 2, so
// that an entry has a place in the image to be written to.
class ColourTextEntry : public ViewTest {
protected:
    static constexpr rom::FileOffset kPalette{0x22000};

    void SetUp() override {
        ViewTest::SetUp();
        tileset().catalogue.entries[0] = {.group = 1, .index = 0, .offset = kPalette};
        tileset().catalogue.count = 1;
        state->selection.subpalette = 2;
        state->selection.colour = 5;
    }
    // A subpalette takes 32 bytes and a colour 2, so the selected word lies 74 bytes into the
    // palette. The 2 and the 5 must match the selection made in SetUp.
    std::uint16_t current_word() const { return state->image.word(kPalette + std::uint32_t(32 * 2 + 2 * 5)); }
};

TEST_F(ColourTextEntry, AppliesTheColourAsOneColourChange) {
    EXPECT_EQ(enter_colour_text(*state, "$1234"), ViewUpdate::sync_sliders_and_refresh_views);
    EXPECT_EQ(current_word(), 0x1234);
    // The change has to reach the working palette, which the views draw from, as well as the
    // image.
    EXPECT_EQ(state->working_palette.at(2, 5), workspace::to_display(workspace::Bgr555{0x1234}));
    EXPECT_EQ(enter_colour_text(*state, "#F80808"), ViewUpdate::sync_sliders_and_refresh_views);
    // F8 is red 31, and 08 is 1 in both green and blue, which add 32 and 1024.
    EXPECT_EQ(current_word(), 31 + 32 + 1024);
    EXPECT_EQ(state->undo_history.size(), 2);
    EXPECT_EQ(state->undo_history.next_undo(), workspace::ActionKind::colour);
    // Takes back only the second entry, showing that the two were recorded separately.
    workspace::undo(*state);
    EXPECT_EQ(current_word(), 0x1234);
}

TEST_F(ColourTextEntry, RefusesAMalformedEntryAndChangesNothing) {
    // A recognisable nonzero word, so that a refused entry that wrote black would be noticed.
    state->image.set_word(kPalette + std::uint32_t(32 * 2 + 2 * 5), 0x0BAD);
    EXPECT_EQ(enter_colour_text(*state, "#12345"), std::nullopt);
    EXPECT_EQ(enter_colour_text(*state, "$8000"), std::nullopt);
    EXPECT_EQ(current_word(), 0x0BAD);
    EXPECT_TRUE(state->undo_history.empty());
}

}  // namespace
}  // namespace tessaloon::views
