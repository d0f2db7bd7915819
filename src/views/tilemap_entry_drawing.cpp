/*
 * Draws one tilemap entry by unpacking its tile, palette number and flips for the shared tile
 * drawing, or fills its square when the palette number has no subpalette.
 */
#include "views/tilemap_entry_drawing.hpp"

#include "views/tile_drawing.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {

using workspace::DisplayColour;
using workspace::kTileSide;

namespace {

constexpr DisplayColour kBlack{0};

// Palette number 1 becomes subpalette -1 and fails; 7 becomes 5, the last that passes.
bool has_colours(int palette_number) {
    const int subpalette = palette_number - workspace::kFirstDrawnPaletteNumber;
    return subpalette >= 0 && subpalette < workspace::kSubpaletteCount;
}

}  // namespace

void draw_tilemap_entry(const workspace::Tileset& tileset, const workspace::WorkingPalette& palette,
                        workspace::TilemapEntry entry, PixelSurface surface, ClientPoint top_left, int scale) {
    const int palette_number = entry.palette_number();
    if (!has_colours(palette_number)) {
        // Returning here keeps an out-of-range subpalette from the colour lookup below; the fill
        // covers the same square as a tile, 16 pixels a side at scale 2.
        surface.fill_block(top_left, kTileSide * scale, kBlack);
        return;
    }
    draw_tile(surface, tileset.tile(entry.tile()),
              subpalette_colours(palette, palette_number - workspace::kFirstDrawnPaletteNumber),
              {.top_left = top_left,
               .scale = scale,
               .horizontal_flip = entry.horizontal_flip(),
               .vertical_flip = entry.vertical_flip()});
}

}  // namespace tessaloon::views
