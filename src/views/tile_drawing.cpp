#include "views/tile_drawing.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessaloon::views {

using workspace::kTileSide;

namespace {

using RowColours = std::array<std::uint32_t, kTileSide>;

// The display colours of one pixel row, left to right as shown. The row's four plane bytes
// are decoded together rather than pixel by pixel: a repaint decodes some 100,000 pixels.
RowColours row_colours(workspace::TileBytes tile, int row, SubpaletteColours colours, bool horizontal_flip) {
    const std::size_t at = std::size_t(2 * row);
    const std::array<unsigned, 4> planes = {tile[at], tile[at + 1], tile[at + 16], tile[at + 17]};
    RowColours shown{};
    for (int c = 0; c < kTileSide; ++c) {
        const int bit = kTileSide - 1 - c;
        const unsigned index = ((planes[0] >> bit) & 1) | (((planes[1] >> bit) & 1) << 1) |
                               (((planes[2] >> bit) & 1) << 2) | (((planes[3] >> bit) & 1) << 3);
        shown[std::size_t(horizontal_flip ? kTileSide - 1 - c : c)] = colours[index].value;
    }
    return shown;
}

void draw_row_clipped(PixelSurface& surface, const RowColours& shown, ClientPoint start, int scale) {
    for (int c = 0; c < kTileSide; ++c) {
        surface.fill_block({start.x + scale * c, start.y}, scale, workspace::DisplayColour{shown[std::size_t(c)]});
    }
}

// Each shown colour becomes `scale` pixels on each of `scale` lines from `start`. The scale is a
// template argument for the scales the views use, so those loops unroll into plain stores.
template <int Scale>
void draw_row_at_scale(PixelSurface& surface, const RowColours& shown, ClientPoint start) {
    for (int line = 0; line < Scale; ++line) {
        std::uint32_t* out = surface.line_from({start.x, start.y + line}).data();
        for (const std::uint32_t colour : shown) {
            for (int repeat = 0; repeat < Scale; ++repeat) *out++ = colour;
        }
    }
}

void draw_row_inside(PixelSurface& surface, const RowColours& shown, ClientPoint start, int scale) {
    switch (scale) {
    case kArrangementsStripScale: return draw_row_at_scale<kArrangementsStripScale>(surface, shown, start);
    case kTileSheetScale: return draw_row_at_scale<kTileSheetScale>(surface, shown, start);
    case kTileEditorScale: return draw_row_at_scale<kTileEditorScale>(surface, shown, start);
    default: return draw_row_clipped(surface, shown, start, scale);
    }
}

}  // namespace

SubpaletteColours subpalette_colours(const workspace::WorkingPalette& palette, int subpalette) {
    return SubpaletteColours(palette.colours.data() + std::size_t(subpalette) * workspace::kColoursPerSubpalette,
                             workspace::kColoursPerSubpalette);
}

void draw_tile(PixelSurface surface, workspace::TileBytes tile, SubpaletteColours colours,
               const TilePlacement& placement) {
    const int scale = placement.scale;
    const int side = kTileSide * scale;
    const bool inside = surface.holds(placement.top_left, {side, side});
    for (int r = 0; r < kTileSide; ++r) {
        const RowColours shown = row_colours(tile, r, colours, placement.horizontal_flip);
        const int shown_row = placement.vertical_flip ? kTileSide - 1 - r : r;
        const ClientPoint start{placement.top_left.x, placement.top_left.y + scale * shown_row};
        if (inside) {
            draw_row_inside(surface, shown, start, scale);
        } else {
            draw_row_clipped(surface, shown, start, scale);
        }
    }
}

}  // namespace tessaloon::views
