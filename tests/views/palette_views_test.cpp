/*
 * Checks the palette strip and the colour sliders against a palette placed in the image. Colours
 * exist twice: as 15-bit words in the image, and as display colours in the working palette, which
 * the strip and the sliders read. A press on the strip chooses a colour and reloads the working
 * palette. A slider move writes a word to the image, and the working palette has to follow it, as
 * it does on undo. A test that writes a word directly must therefore cause a reload before the
 * views can show it.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "view_fixture.hpp"
#include "views/colour_editor.hpp"
#include "views/palette_strip.hpp"
#include "workspace/colour.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::views {
namespace {

using workspace::ActionKind;
using workspace::Bgr555;
using workspace::ColourComponents;
using workspace::DisplayColour;

constexpr rom::FileOffset kPalette{0x12340};

// The shown tileset gets one palette in its catalogue, whose 96 words are given by `word`.
class PaletteViewTest : public ViewTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the catalogue of its shown tileset is changed
        // after that.
        ViewTest::SetUp();
        workspace::PaletteCatalogue& catalogue = tileset().catalogue;
        catalogue.entries[0] = {.group = 4, .index = 0, .offset = kPalette};
        catalogue.count = 1;
    }

    // Changes the image only. The working palette keeps its old colour until something reloads it.
    void set_palette_word(int subpalette, int colour_index, std::uint16_t word) {
        state->image.set_word(palette_word_offset(subpalette, colour_index), word);
    }
    std::uint16_t palette_word(int subpalette, int colour_index) const {
        return state->image.word(palette_word_offset(subpalette, colour_index));
    }
    // A subpalette is 16 words of two bytes, 32 bytes in all. Colour 2 of subpalette 1 is at 32 +
    // 4 = 36 bytes from the start.
    static rom::FileOffset palette_word_offset(int subpalette, int colour_index) {
        return kPalette + std::uint32_t(32 * subpalette + 2 * colour_index);
    }
};

using PaletteStripTest = PaletteViewTest;
using ColourEditorTest = PaletteViewTest;

TEST_F(PaletteStripTest, ShowsTheCurrentSubpaletteAsTwoRowsOfEightSwatches) {
    state->selection.subpalette = 2;
    PaletteStripBuffer buffer;
    render_palette_strip(*state, buffer);

    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Swatches are 16 pixels square: (20, 17) is column 1 of row 1, colour 8 + 1 = 9.
            // ASSERT stops at the first wrong pixel, where EXPECT could report all 4096.
            ASSERT_EQ(buffer.at(x, y), colour(2, 8 * (y / 16) + x / 16)) << x << "," << y;
        }
    }
}

TEST_F(PaletteStripTest, PressChoosesTheColourAndReloadsTheWorkingPalette) {
    // Red 31 alone. Each component is shown times eight, so after the reload this reads 0xF8 in
    // the red byte.
    set_palette_word(1, 8, 0x001F);
    state->selection.subpalette = 1;
    struct Case {
        ClientPoint point;
        int colour;
    };
    // The points lie on swatch edges: (15, 15) is still colour 0, while x = 16 or y = 16 begins
    // the next swatch.
    for (const Case& c : std::vector<Case>{{{0, 0}, 0}, {{16, 0}, 1}, {{0, 16}, 8}, {{127, 31}, 15}, {{15, 15}, 0}}) {
        EXPECT_EQ(palette_strip_press(*state, c.point), ViewUpdate::sync_sliders_and_refresh_views);
        EXPECT_EQ(state->selection.colour, c.colour) << c.point.x << "," << c.point.y;
    }
    // The reload replaced the fixture's made-up colours with the image's palette.
    EXPECT_EQ(state->working_palette.at(1, 8), DisplayColour{0x00F80000});
    // Subpalette 1 is the current one, yet subpalette 0 has changed too, so the press reloads more
    // than the subpalette on show.
    EXPECT_EQ(state->working_palette.at(0, 0), DisplayColour{0});
}

TEST_F(PaletteStripTest, PointsOutsideTheStripAreDropped) {
    state->selection.colour = 5;
    // The first four points lie one pixel beyond each side of the 128 by 32 strip.
    for (const ClientPoint point :
         {ClientPoint{-1, 0}, ClientPoint{0, -1}, ClientPoint{128, 0}, ClientPoint{0, 32}, ClientPoint{127, 65535}}) {
        EXPECT_EQ(palette_strip_press(*state, point), ViewUpdate::nothing) << point.x << "," << point.y;
        EXPECT_EQ(state->selection.colour, 5);
    }
    // The fixture's colour is still there, so a dropped press does not reload the palette either.
    EXPECT_EQ(state->working_palette.at(0, 0), distinct_colour(0, 0));
}

TEST(SliderStep, MovesOneStepPerLineOrPageAndFollowsTheThumbWhileItIsDragged) {
    struct Case {
        int position;
        ScrollRequest request;
        int thumb;
        int expected;
    };
    // A page moves by one just as a line does, and positions stay within 0 to 31. Only thumb_track
    // reads the thumb value. thumb_position and other leave the position as it was, even with 17
    // given.
    for (const Case& c : std::vector<Case>{
             {10, ScrollRequest::line_left, 0, 9},
             {0, ScrollRequest::line_left, 0, 0},
             {10, ScrollRequest::line_right, 0, 11},
             {31, ScrollRequest::line_right, 0, 31},
             {10, ScrollRequest::page_left, 0, 9},
             {0, ScrollRequest::page_left, 0, 0},
             {30, ScrollRequest::page_right, 0, 31},
             {31, ScrollRequest::page_right, 0, 31},
             {10, ScrollRequest::thumb_position, 17, 10},
             {10, ScrollRequest::thumb_track, 17, 17},
             {10, ScrollRequest::other, 17, 10},
             // A sloppy binding's thumb positions stay inside the slider's range.
             {10, ScrollRequest::thumb_track, 40, 31},
             {10, ScrollRequest::thumb_track, -3, 0},
         }) {
        EXPECT_EQ(slider_step(c.position, c.request, c.thumb), c.expected)
            << "position " << c.position << " request " << int(c.request) << " thumb " << c.thumb;
    }
}

TEST_F(ColourEditorTest, MovingASliderWritesTheColourAndTheSwatchShowsIt) {
    state->selection.subpalette = 1;
    state->selection.colour = 2;

    // The new colour is worked out from the positions passed in, not from the colour in the state:
    // red 30 and one step right make 31, the word 0x001F.
    EXPECT_EQ(slider_moved(*state, {30, 0, 0}, ColourSlider::red, ScrollRequest::line_right, 0),
              ViewUpdate::sync_sliders_and_refresh_views);

    EXPECT_EQ(state->image.word(kPalette + 36), 0x001F);
    EXPECT_EQ(state->working_palette.at(1, 2), DisplayColour{0x00F80000});
    PaletteStripBuffer buffer;
    render_palette_strip(*state, buffer);
    // Colour 2 is in the top row, so its swatch starts at x = 32.
    EXPECT_EQ(buffer.at(2 * 16, 0), 0x00F80000u);
    EXPECT_EQ(slider_positions(*state), (ColourComponents{31, 0, 0}));
}

TEST_F(ColourEditorTest, EachSliderStepsItsOwnComponent) {
    state->selection.colour = 7;
    // The sliders stand at red 5, green 1, blue 3; one step right on one of them.
    struct Case {
        ColourSlider slider;
        std::uint16_t word;
    };
    // A word is blue * 1024 + green * 32 + red. Each case passes the same starting positions, so
    // the step made by the case before does not carry over.
    for (const Case& c :
         {Case{ColourSlider::red, 3 * 1024 + 1 * 32 + 6}, Case{ColourSlider::green, 3 * 1024 + 2 * 32 + 5},
          Case{ColourSlider::blue, 4 * 1024 + 1 * 32 + 5}}) {
        slider_moved(*state, {5, 1, 3}, c.slider, ScrollRequest::line_right, 0);
        EXPECT_EQ(palette_word(0, 7), c.word) << int(c.slider);
    }
}

TEST_F(ColourEditorTest, ANotificationThatMovesNothingStillRewritesTheColourWithoutBit15) {
    set_palette_word(0, 0, 0xFFFF);
    // The word was written straight to the image, so without this reload the sliders would still
    // show the fixture's colour.
    workspace::reload_working_palette(*state);
    const ColourComponents shown = slider_positions(*state);
    ASSERT_EQ(shown, (ColourComponents{31, 31, 31}));

    for (const ScrollRequest request : {ScrollRequest::other, ScrollRequest::thumb_position}) {
        // Bit 15 is set again for each request, because the pass before has cleared it.
        set_palette_word(0, 0, 0xFFFF);
        // A thumb of 3 is passed to show that neither request uses it: green stays 31, and the
        // word is 0x7FFF.
        slider_moved(*state, shown, ColourSlider::green, request, 3);
        EXPECT_EQ(palette_word(0, 0), 0x7FFF) << int(request);
    }
}

TEST_F(ColourEditorTest, AColourChangeIsUndoneAsAColourAndFlagsNothing) {
    const std::uint16_t before = palette_word(0, 0);
    // Blue alone at 20 gives the word 20 * 1024, with red and green at 0.
    slider_moved(*state, {0, 0, 0}, ColourSlider::blue, ScrollRequest::thumb_track, 20);
    EXPECT_EQ(palette_word(0, 0), 20 * 1024);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::colour);
    // A colour belongs to the palette, so neither the tileset's graphics nor its arrangements may
    // be marked as changed.
    EXPECT_FALSE(tileset().graphics_modified);
    EXPECT_FALSE(tileset().arrangements_modified);
    ASSERT_EQ(workspace::undo(*state), workspace::UndoResult::undone);
    EXPECT_EQ(palette_word(0, 0), before);
    // The sliders read the working palette, so this holds only if undo brings that up to date
    // along with the image.
    EXPECT_EQ(slider_positions(*state), workspace::components_of(workspace::to_display(Bgr555{before})));
}

TEST_F(ColourEditorTest, SlidersShowTheComponentsOfTheCurrentColour) {
    struct Case {
        std::uint32_t display;
        ColourComponents sliders;
    };
    state->selection.subpalette = 4;
    state->selection.colour = 11;
    for (const Case& c : {Case{0x00F8F8F8, {31, 31, 31}}, Case{0x00080000, {1, 0, 0}}, Case{0x00000000, {0, 0, 0}},
                          Case{0x001088F0, {2, 17, 30}}}) {
        // Writes the display colour directly, leaving the image out of it. Each component is its
        // byte divided by 8: 0x10, 0x88 and 0xF0 give 2, 17 and 30.
        state->working_palette.colours[4 * 16 + 11] = DisplayColour{c.display};
        EXPECT_EQ(slider_positions(*state), c.sliders) << std::hex << c.display;
    }
}

TEST(SliderLabel, ShowsTheLetterAndThePositionPaddedToThreeCharacters) {
    struct Case {
        ColourSlider slider;
        int position;
        std::string_view text;
    };
    // Each label is four characters long, whether the position has one digit or two.
    for (const Case& c : {Case{ColourSlider::red, 5, "R5  "}, Case{ColourSlider::red, 31, "R31 "},
                          Case{ColourSlider::green, 0, "G0  "}, Case{ColourSlider::green, 17, "G17 "},
                          Case{ColourSlider::blue, 9, "B9  "}, Case{ColourSlider::blue, 30, "B30 "}}) {
        EXPECT_EQ(slider_label(c.slider, c.position).view(), c.text);
    }
}

}  // namespace
}  // namespace tessaloon::views
