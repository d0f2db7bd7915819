#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaloon::testing {

// Deterministic byte patterns of the shapes real tileset data has, for codec tests,
// synthetic ROM images and benchmarks. The same seed always gives the same bytes.

std::vector<std::uint8_t> noise_bytes(std::size_t n, std::uint32_t seed);

// Planar 4-bit tiles drawn from a few shapes: blank, solid, striped, gradients, repeated
// and mirrored rows, copies of earlier tiles and their mirror images.
std::vector<std::uint8_t> tile_like_bytes(std::size_t n, std::uint32_t seed);

}  // namespace tessaloon::testing
