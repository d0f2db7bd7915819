#include "views/tilemap_entry_drawing.hpp"

#include "workspace/tile.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::DisplayColour;
using workspace::kTileSide;

namespace {

constexpr DisplayColour kBlack{0};

bool has_colours(int palette_number) {
    const int subpalette = palette_number - workspace::kFirstDrawnPaletteNumber;
    return subpalette >= 0 && subpalette < workspace::kSubpaletteCount;
}

}  // namespace

void draw_tilemap_entry(const workspace::Tileset& tileset, const workspace::WorkingPalette& palette,
                        workspace::TilemapEntry entry, PixelSurface surface, ClientPoint top_left, int scale) {
    const int palette_number = entry.palette_number();
    if (!has_colours(palette_number)) {
        surface.fill_block(top_left, kTileSide * scale, kBlack);
        return;
    }
    const int subpalette = palette_number - workspace::kFirstDrawnPaletteNumber;
    const workspace::TileBytes tile = tileset.tile(entry.tile());
    for (int r = 0; r < kTileSide; ++r) {
        const int shown_row = entry.vertical_flip() ? kTileSide - 1 - r : r;
        for (int c = 0; c < kTileSide; ++c) {
            const int shown_column = entry.horizontal_flip() ? kTileSide - 1 - c : c;
            const int index = workspace::read_pixel(tile, CellPosition{r, c});
            surface.fill_block({top_left.x + scale * shown_column, top_left.y + scale * shown_row}, scale,
                               palette.at(subpalette, index));
        }
    }
}

}  // namespace tessaloon::views
