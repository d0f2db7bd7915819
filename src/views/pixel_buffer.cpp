/*
 * Fills a row-major surface, or a square cut to its edges, and tells whether a rectangle needs no
 * cutting.
 */
#include "views/pixel_buffer.hpp"

#include <algorithm>

namespace tessaloon::views {

void PixelSurface::fill(workspace::DisplayColour colour) { std::fill(pixels_.begin(), pixels_.end(), colour.value); }

void PixelSurface::fill_block(ClientPoint top_left, int side, workspace::DisplayColour colour) {
    const int left = std::max(top_left.x, 0);
    const int top = std::max(top_left.y, 0);
    const int right = std::min(top_left.x + side, size_.width);
    const int bottom = std::min(top_left.y + side, size_.height);
    for (int y = top; y < bottom; ++y) {
        const auto row = pixels_.begin() + std::ptrdiff_t(y) * size_.width;
        // A square at x = -20 with side 16 has right = -4 and left = 0; the max makes its range
        // empty instead of reversed.
        std::fill(row + left, row + std::max(left, right), colour.value);
    }
}

bool PixelSurface::holds(ClientPoint top_left, ClientSize extent) const {
    // Subtracting the corner from the size, rather than adding it to the extent, keeps a huge
    // extent from overflowing.
    return top_left.x >= 0 && top_left.y >= 0 && extent.width <= size_.width - top_left.x &&
           extent.height <= size_.height - top_left.y;
}

}  // namespace tessaloon::views
