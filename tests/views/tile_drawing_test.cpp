/*
 * Compares draw_tile with a slow, independent prediction built from read_pixel. Generated tiles
 * are drawn one at a time into a 40 by 40 buffer that has been filled with a background colour,
 * under a range of scales, flips and positions. The checker then visits every buffer pixel,
 * working back from screen position to tile pixel, so both wrong colours and writes outside the
 * tile are caught.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "support/generated_bytes.hpp"
#include "views/pixel_buffer.hpp"
#include "views/tile_drawing.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {
namespace {

using workspace::DisplayColour;
using workspace::kTileBytes;

// Its three colour channels differ, whereas those in sixteen_colours are equal, so a background
// pixel can't be mistaken for a drawn one.
constexpr std::uint32_t kBackground = 0x00123456;

std::array<DisplayColour, 16> sixteen_colours() {
    std::array<DisplayColour, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = DisplayColour{0x00010101u * std::uint32_t(i + 1)};
    return colours;
}

// Every pixel of the drawn tile, placed however, is the colour read_pixel gives for the tile
// pixel it came from; every pixel outside the tile keeps the background.
void expect_drawn_like_read_pixel(const PixelBuffer<40, 40>& buffer, workspace::TileBytes tile,
                                  const std::array<DisplayColour, 16>& colours, const TilePlacement& placement) {
    const int side = 8 * placement.scale;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int dx = x - placement.top_left.x;
            const int dy = y - placement.top_left.y;
            std::uint32_t expected = kBackground;
            // The sign test has to come before the divisions below. Integer division rounds toward
            // zero, so -1 / 2 would give 0 and count a pixel left of the tile as column 0.
            if (dx >= 0 && dy >= 0 && dx < side && dy < side) {
                const int shown_column = dx / placement.scale;
                const int shown_row = dy / placement.scale;
                // A flip mirrors the index within 0 to 7. At scale 2 with a horizontal flip, dx =
                // 5 is shown column 2 and comes from tile column 5.
                const workspace::CellPosition pixel{placement.vertical_flip ? 7 - shown_row : shown_row,
                                                    placement.horizontal_flip ? 7 - shown_column : shown_column};
                expected = colours[std::size_t(workspace::read_pixel(tile, pixel))].value;
            }
            // A failed ASSERT leaves only this helper, so each bad placement reports its first
            // wrong pixel and the caller goes on to the next.
            ASSERT_EQ(buffer.at(x, y), expected)
                << "at " << x << "," << y << " scale " << placement.scale << " from " << placement.top_left.x << ","
                << placement.top_left.y << " flips " << placement.horizontal_flip << placement.vertical_flip;
        }
    }
}

TEST(DrawTile, AgreesWithReadPixelAtEveryScaleFlipAndClipping) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(kTileBytes * 24, 5);
    const std::array<DisplayColour, 16> colours = sixteen_colours();
    // Several placements cross an edge. Scale 8 from (-20, -20) spans -20 to 43 and is cut on all
    // four sides, while (-16, -16) at scale 2 and (40, 0) lie just outside and must draw nothing.
    const std::vector<TilePlacement> placements = {
        {{0, 0}, 1, false, false},    {{3, 5}, 2, true, false},      {{32, 32}, 1, false, true},
        {{8, 0}, 4, true, true},      {{0, 0}, 8, false, false},     {{1, 2}, 3, true, false},
        {{-5, 10}, 2, false, false},  {{30, -7}, 2, true, true},     {{36, 36}, 1, false, false},
        {{-20, -20}, 8, true, false}, {{-16, -16}, 2, false, false}, {{40, 0}, 1, false, false},
    };
    for (std::size_t t = 0; t < tiles.size() / kTileBytes; ++t) {
        const workspace::TileBytes tile(tiles.data() + t * kTileBytes, kTileBytes);
        for (const TilePlacement& placement : placements) {
            PixelBuffer<40, 40> buffer;
            buffer.pixels.fill(kBackground);
            draw_tile(buffer.surface(), tile, colours, placement);
            expect_drawn_like_read_pixel(buffer, tile, colours, placement);
        }
    }
}

}  // namespace
}  // namespace tessaloon::views
