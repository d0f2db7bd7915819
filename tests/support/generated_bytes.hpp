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

// A block of noise whose five-byte pieces each come earlier on their own, each followed by a
// byte the block does not hold there, then the block over and over. The greedy encoder copies
// the first source it finds, so it copies the pieces five bytes at a time where the smallest
// stream takes one long copy: its stream is several times longer.
std::vector<std::uint8_t> piece_first_bytes(std::size_t n, std::uint32_t seed);

}  // namespace tessaloon::testing
