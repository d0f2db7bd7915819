/*
 * Draws a tileset's arrangements into one pixel buffer and encodes that buffer as a PNG. The
 * number of arrangements fixes the picture's size, and the size fixes the buffer, which the
 * drawing surface and the encoder then share. Each arrangement fills its cell entry by entry,
 * going down a column before starting the next.
 */
#include "exchange/arrangements_picture.hpp"

#include <algorithm>

#include "views/pixel_buffer.hpp"
#include "views/tilemap_entry_drawing.hpp"
#include "views/view_geometry.hpp"
#include "workspace/arrangement_count.hpp"

namespace tessaloon::exchange {

namespace {

using views::kArrangementsStripPitch;
using views::kArrangementsStripRows;
using workspace::kArrangementSide;

constexpr int kEntryPitch = workspace::kTileSide * views::kArrangementsStripScale;
// The strip's drawn cells end one gap line short of the next pitch.
constexpr int kTrailingGap = 1;

}  // namespace

PictureSize arrangements_picture_size(int count) {
    // Rounds up to whole columns: with four rows, 5 arrangements give (5 + 3) / 4 = 2 columns, so
    // a width of 2 * 33 - 1 = 65. The max keeps the width positive for a count of 0.
    const int columns = std::max(1, (count + kArrangementsStripRows - 1) / kArrangementsStripRows);
    return {columns * kArrangementsStripPitch - kTrailingGap, views::kArrangementsStripSize.height};
}

std::vector<std::uint8_t> encode_arrangements_picture(const workspace::Tileset& tileset,
                                                      const workspace::WorkingPalette& palette) {
    const int count = workspace::arrangement_count(tileset);
    const PictureSize size = arrangements_picture_size(count);
    // The vector starts zeroed, and cells left over in the last column keep that value.
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    const views::PixelSurface surface(pixels, {size.width, size.height});
    for (int a = 0; a < count; ++a) {
        // Arrangement 5 lands in column 1, row 1, at (33, 33).
        const views::ClientPoint cell{(a / kArrangementsStripRows) * kArrangementsStripPitch,
                                      (a % kArrangementsStripRows) * kArrangementsStripPitch};
        for (int r = 0; r < kArrangementSide; ++r) {
            for (int c = 0; c < kArrangementSide; ++c) {
                views::draw_tilemap_entry(tileset, palette, tileset.entry(workspace::ArrangementNumber{a}, {r, c}),
                                          surface, {cell.x + kEntryPitch * c, cell.y + kEntryPitch * r},
                                          views::kArrangementsStripScale);
            }
        }
    }
    return encode_picture_png(size, pixels);
}

}  // namespace tessaloon::exchange
