/*
 * Builds repeatable byte vectors from a seeded std::mt19937, using its raw output so that the
 * sequence depends on the seed alone. tile_like_bytes grows its result tile by tile and hands
 * make_tile what it has so far, which is where repeated tiles come from. piece_first_bytes takes
 * its block from noise_bytes. Adding, removing or reordering a draw changes the bytes that follow
 * it for the same seed.
 */
#include "support/generated_bytes.hpp"

#include <algorithm>
#include <array>
#include <random>

namespace tessaloon::testing {

namespace {

constexpr std::size_t kTileBytes = 32;

// Bit 0 goes to bit 7, bit 1 to bit 6 and so on: 0x06 becomes 0x60.
std::uint8_t reverse_bits(std::uint8_t v) {
    std::uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (v & (1 << bit)) r = static_cast<std::uint8_t>(r | (0x80 >> bit));
    }
    return r;
}

using Tile = std::array<std::uint8_t, kTileBytes>;

Tile make_tile(std::mt19937& rng, const std::vector<std::uint8_t>& earlier) {
    Tile tile{};
    auto byte = [&rng] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    const std::size_t earlier_tiles = earlier.size() / kTileBytes;
    switch (rng() % 7) {
    case 0:  // blank
        break;
    case 1:  // solid colour
        for (std::size_t plane = 0; plane < 4; ++plane) {
            const std::uint8_t bits = (rng() & 1) ? 0xFF : 0x00;
            // Planes 0 and 1 alternate in the first 16 bytes, planes 2 and 3 in the last 16: plane
            // 3 of row 2 is byte 16 + 4 + 1 = 21.
            for (std::size_t row = 0; row < 8; ++row) tile[(plane / 2) * 16 + row * 2 + plane % 2] = bits;
        }
        break;
    case 2:  // stripes: a pair of rows repeated
    {
        // A braced list is evaluated from left to right, so the four draws keep their order.
        const std::array<std::uint8_t, 4> a = {byte(), byte(), byte(), byte()};
        // Only bytes 0..15 are written; the upper two planes stay zero.
        for (std::size_t row = 0; row < 8; ++row) {
            tile[row * 2] = a[row % 2];
            tile[row * 2 + 1] = a[2 + row % 2];
        }
        break;
    }
    case 3:  // gradient
        // The largest value is 31 * 8 + 2 = 250, so the ramp does not wrap.
        for (std::size_t i = 0; i < kTileBytes; ++i) tile[i] = static_cast<std::uint8_t>(i * 8 + (rng() % 3));
        break;
    case 4:  // copy of an earlier tile, or noise when there is none
    case 5:  // mirror image of an earlier tile
        // The first tile has nothing to copy and falls through to noise.
        if (earlier_tiles > 0) {
            const std::size_t from = (rng() % earlier_tiles) * kTileBytes;
            for (std::size_t i = 0; i < kTileBytes; ++i) {
                const std::uint8_t b = earlier[from + i];
                tile[i] = (rng() % 7 == 5) ? reverse_bits(b) : b;
            }
            if (rng() % 2) std::reverse(tile.begin(), tile.end());
            break;
        }
        [[fallthrough]];
    default:  // detailed art
        std::generate(tile.begin(), tile.end(), byte);
        break;
    }
    return tile;
}

}  // namespace

std::vector<std::uint8_t> noise_bytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(n);
    std::generate(bytes.begin(), bytes.end(), [&rng] { return static_cast<std::uint8_t>(rng() & 0xFF); });
    return bytes;
}

std::vector<std::uint8_t> tile_like_bytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes;
    // The last tile may run past n by up to 31 bytes; with n = 40 two tiles make 64 bytes, cut to
    // 40 below.
    bytes.reserve(n + kTileBytes);
    while (bytes.size() < n) {
        const Tile tile = make_tile(rng, bytes);
        bytes.insert(bytes.end(), tile.begin(), tile.end());
    }
    bytes.resize(n);
    return bytes;
}

std::vector<std::uint8_t> piece_first_bytes(std::size_t n, std::uint32_t seed) {
    constexpr std::size_t kPiece = 5;
    // A whole number of pieces, and at least one, so the filling loop below always advances. For n
    // = 1000: 1000 / 31 = 32, 32 / 5 = 6, so seven pieces or 35 bytes, and the separate pieces
    // take 7 * 6 = 42 bytes before the block repeats.
    const std::size_t block_size = kPiece * (n / (kPiece * 6 + 1) / kPiece + 1);
    const std::vector<std::uint8_t> block = noise_bytes(block_size, seed);
    std::vector<std::uint8_t> bytes;
    for (std::size_t start = 0; start < block_size; start += kPiece) {
        bytes.insert(bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(start),
                     block.begin() + static_cast<std::ptrdiff_t>(start + kPiece));
        // Any byte but the one the block goes on with.
        const std::uint8_t next = start + kPiece < block_size ? block[start + kPiece] : 0;
        // XOR with a non-zero constant cannot give `next` back.
        bytes.push_back(static_cast<std::uint8_t>(next ^ 0x5A));
    }
    while (bytes.size() < n) bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.resize(n);
    return bytes;
}

}  // namespace tessaloon::testing
