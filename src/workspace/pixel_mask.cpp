/*
 * Works out which pixels of one tile a line, a rectangle or a flood fill covers. Each function
 * starts from an empty PixelMask and returns it by value. PixelMask::add ignores cells outside the
 * tile, so lines and rectangles may reach past its edges and are clipped there, while the fill
 * checks each cell before it reads its colour.
 */
#include "workspace/pixel_mask.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tessaloon::workspace {

PixelMask line_pixels(CellPosition from, CellPosition to) {
    const int dx = std::abs(to.column - from.column);
    // dy is zero or negative, so error balances the two axes. From column 0, row 0 to column 3,
    // row 1, dx is 3 and dy is -1, and the pixels are columns 0 and 1 of row 0, then columns 2 and
    // 3 of row 1.
    const int dy = -std::abs(to.row - from.row);
    const int step_x = from.column < to.column ? 1 : -1;
    const int step_y = from.row < to.row ? 1 : -1;
    int error = dx + dy;
    CellPosition at = from;
    PixelMask mask;
    for (;;) {
        mask.add(at);
        if (at == to) return mask;
        // Both tests use the error from before either step, so both can pass and give one diagonal
        // step.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.column += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            at.row += step_y;
        }
    }
}

PixelMask rectangle_pixels(CellPosition a, CellPosition b, RectangleFill fill) {
    const int top = std::min(a.row, b.row);
    const int bottom = std::max(a.row, b.row);
    const int left = std::min(a.column, b.column);
    const int right = std::max(a.column, b.column);
    PixelMask mask;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const bool border = row == top || row == bottom || column == left || column == right;
            if (border || fill == RectangleFill::filled) mask.add({row, column});
        }
    }
    return mask;
}

PixelMask fill_pixels(TileBytes tile, CellPosition start) {
    PixelMask reached;
    if (!PixelMask::inside_tile(start)) return reached;
    const int colour = read_pixel(tile, start);
    // Each pixel enters the list once, when it is first reached: 64 places are enough.
    std::array<CellPosition, kTileSide * kTileSide> pending{};
    int pending_count = 0;
    reached.add(start);
    pending[static_cast<std::size_t>(pending_count++)] = start;
    while (pending_count > 0) {
        const CellPosition at = pending[static_cast<std::size_t>(--pending_count)];
        for (const CellPosition next : {CellPosition{at.row, at.column - 1}, CellPosition{at.row, at.column + 1},
                                        CellPosition{at.row - 1, at.column}, CellPosition{at.row + 1, at.column}}) {
            // The bounds test comes first because contains is false for a cell outside the tile
            // and would let it through to read_pixel.
            if (!PixelMask::inside_tile(next) || reached.contains(next) || read_pixel(tile, next) != colour) continue;
            reached.add(next);
            pending[static_cast<std::size_t>(pending_count++)] = next;
        }
    }
    return reached;
}

}  // namespace tessaloon::workspace
