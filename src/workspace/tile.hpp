#pragma once

#include <cstdint>
#include <span>

#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// An 8 × 8 tile of 4-bit colour indices in the SNES planar layout: bytes 2r and 2r + 1 hold
// bitplanes 0 and 1 of row r, bytes 16 + 2r and 17 + 2r bitplanes 2 and 3; column c is bit 7 − c.
inline constexpr int kTileBytes = 32;
inline constexpr int kTileSide = 8;

using TileBytes = std::span<const std::uint8_t, kTileBytes>;
using MutableTileBytes = std::span<std::uint8_t, kTileBytes>;

// 0..15
int read_pixel(TileBytes tile, CellPosition pixel);
void write_pixel(MutableTileBytes tile, CellPosition pixel, int colour_index);

}  // namespace tessaloon::workspace
