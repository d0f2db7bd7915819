#pragma once

#include <cstdint>

#include "workspace/ids.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {

// A set of pixels of one 8 × 8 tile: bit 8 × row + column stands for that pixel.
class PixelMask {
public:
    constexpr PixelMask() = default;
    static constexpr PixelMask of(CellPosition pixel) {
        PixelMask mask;
        mask.add(pixel);
        return mask;
    }

    constexpr void add(CellPosition pixel) { bits_ |= bit(pixel); }
    constexpr bool contains(CellPosition pixel) const { return (bits_ & bit(pixel)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr int count() const {
        int n = 0;
        for (std::uint64_t rest = bits_; rest != 0; rest &= rest - 1) ++n;
        return n;
    }
    constexpr std::uint64_t bits() const { return bits_; }
    friend constexpr bool operator==(PixelMask, PixelMask) = default;

    static constexpr bool inside_tile(CellPosition pixel) {
        return pixel.row >= 0 && pixel.row < kTileSide && pixel.column >= 0 && pixel.column < kTileSide;
    }

private:
    static constexpr std::uint64_t bit(CellPosition pixel) {
        return inside_tile(pixel) ? std::uint64_t{1} << (pixel.row * kTileSide + pixel.column) : 0;
    }

    std::uint64_t bits_ = 0;
};

// The pixels of the straight line from `from` to `to`, both included, by Bresenham's rule:
// one pixel per step along the longer axis, so the line has no gaps and no doubled corners.
PixelMask line_pixels(CellPosition from, CellPosition to);

// The rectangle with opposite corners `a` and `b`: its border, or the whole of it.
enum class RectangleFill { outline, filled };
PixelMask rectangle_pixels(CellPosition a, CellPosition b, RectangleFill fill);

// The pixels reached from `start` through pixels of its colour, stepping left, right, up or
// down within the tile.
PixelMask fill_pixels(TileBytes tile, CellPosition start);

}  // namespace tessaloon::workspace
