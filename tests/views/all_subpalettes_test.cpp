/*
 * Checks the strip that shows the whole palette at once, in three directions: swatches to pixels,
 * a press to a selection, and a hover point to status text. The tests share one geometry, in which
 * a swatch is 8 pixels wide and 5 high, so x / 8 gives the colour and y / 5 the subpalette.
 */
#include <gtest/gtest.h>

#include <string>

#include "view_fixture.hpp"
#include "views/all_subpalettes_strip.hpp"
#include "views/pointer_status.hpp"

namespace tessaloon::views {
namespace {

using AllSubpalettesTest = ViewTest;

TEST_F(AllSubpalettesTest, ShowsEachSubpaletteAsARowOfSixteenSwatches) {
    PaletteStripBuffer buffer;
    render_all_subpalettes(*state, buffer);
    for (int y = 0; y < kPaletteStripSize.height; ++y) {
        for (int x = 0; x < kPaletteStripSize.width; ++x) {
            // Rows of 5 pixels; the last subpalette also takes the two lines left over.
            ASSERT_EQ(buffer.at(x, y), colour(std::min(y / 5, 5), x / 8)) << x << "," << y;
        }
    }
}

TEST_F(AllSubpalettesTest, APressChoosesSubpaletteAndColourAtOnce) {
    struct Case {
        ClientPoint point;
        PaletteSwatch swatch;
    };
    // For (70, 27), 70 / 8 is colour 8 and 27 / 5 is subpalette 5; (127, 31) would give 6 and is
    // held at 5.
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{127, 4}, {0, 15}}, Case{{8, 5}, {1, 1}}, Case{{70, 27}, {5, 8}},
                          Case{{127, 31}, {5, 15}}, Case{{40, 24}, {4, 5}}}) {
        EXPECT_EQ(all_subpalettes_press(*state, c.point), ViewUpdate::show_subpalette_and_sync_sliders);
        EXPECT_EQ(state->selection.subpalette, c.swatch.subpalette) << c.point.x << "," << c.point.y;
        EXPECT_EQ(state->selection.colour, c.swatch.colour) << c.point.x << "," << c.point.y;
        // Both extreme corners must map back to the swatch, so drawn outline and hit area cannot
        // drift apart.
        const ClientRect swatch = all_subpalettes_swatch(c.swatch);
        EXPECT_EQ(all_subpalettes_swatch_at(swatch.top_left), c.swatch);
        EXPECT_EQ(all_subpalettes_swatch_at(
                      {swatch.top_left.x + swatch.size.width - 1, swatch.top_left.y + swatch.size.height - 1}),
                  c.swatch);
    }
    for (const ClientPoint outside : {ClientPoint{-1, 0}, ClientPoint{128, 3}, ClientPoint{3, 32}}) {
        EXPECT_EQ(all_subpalettes_press(*state, outside), ViewUpdate::nothing);
    }
}

TEST_F(AllSubpalettesTest, TheStatusNamesTheSubpaletteUnderThePointer) {
    // The word is zero while the RGB value is not black, so neither is computed from the other.
    EXPECT_EQ(std::string(all_subpalettes_status(*state, {70, 12}).view()),
              "Palette: subpalette 2, colour 8, BGR555 0x0000, RGB #300907");
    EXPECT_TRUE(all_subpalettes_status(*state, {130, 12}).view().empty());
}

}  // namespace
}  // namespace tessaloon::views
