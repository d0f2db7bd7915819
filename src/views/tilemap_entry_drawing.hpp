#pragma once

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "workspace/selection.hpp"
#include "workspace/tilemap_entry.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::views {

// Draws the 8 × 8 tile of `entry` from `tileset` with its flips, each tile pixel a
// scale × scale block from `top_left`. Palette numbers 2..7 use subpalettes 0..5 of the
// working palette; 0 and 1 have no colours there and draw black.
void draw_tilemap_entry(const workspace::Tileset& tileset, const workspace::WorkingPalette& palette,
                        workspace::TilemapEntry entry, PixelSurface surface, ClientPoint top_left, int scale);

}  // namespace tessaloon::views
