#pragma once

#include <QPainter>

#include "views/view_geometry.hpp"
#include "views/view_grid.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// The selection marks and the grid, drawn over a picture that is already on the screen at
// `zoom`. Both are drawn in black and white side by side, so they stay visible whatever the
// palette; neither ever enters a render.

// A white ring just inside the cell's edge with a black ring inside it, each as thick as one
// magnified client pixel.
void draw_selection_mark(QPainter& painter, views::ClientRect cell, views::ZoomFactor zoom);

// Diagonal stripes across the cell, one magnified client pixel wide, every fourth pixel of
// each row black and the next white, so that the picture shows between them.
void draw_hatching(QPainter& painter, views::ClientRect cell, views::ZoomFactor zoom);

// One-pixel lines, black and white pixels by turns, along each grid line of a picture of
// `shown` client pixels.
void draw_grid(QPainter& painter, views::GridSpacing across, views::GridSpacing down, views::ClientSize shown,
               views::ZoomFactor zoom);

}  // namespace tessaloon::shell
