#pragma once

#include <span>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "workspace/colour.hpp"
#include "workspace/selection.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {

// Where and how a tile lands in a picture: each tile pixel becomes a scale × scale block.
struct TilePlacement {
    ClientPoint top_left;
    int scale = 1;
    bool horizontal_flip = false;
    bool vertical_flip = false;
};

using SubpaletteColours = std::span<const workspace::DisplayColour, workspace::kColoursPerSubpalette>;

// The 16 colours of subpalette 0..5 of the working palette.
SubpaletteColours subpalette_colours(const workspace::WorkingPalette& palette, int subpalette);

// Draws the 8 × 8 tile with the given colours, clipped to the surface.
void draw_tile(PixelSurface surface, workspace::TileBytes tile, SubpaletteColours colours,
               const TilePlacement& placement);

}  // namespace tessaloon::views
