/*
 * Converts tiles between planar bytes and one colour index per pixel, and flips, hashes and tests
 * them in that form. A unit goes through the same steps as its two halves, with a missing second
 * half treated as blank throughout. Keeping both halves in one value lets callers look up a whole
 * unit by its pixels.
 */
#include "scene/tile_unit.hpp"

#include <algorithm>

namespace tessaloon::scene {

using workspace::CellPosition;
using workspace::kTileSide;

namespace {

constexpr std::size_t pixel_index(int row, int column) { return std::size_t(row * kTileSide + column); }

}  // namespace

// This is 64-bit FNV-1a: exclusive or first, then multiply, with unsigned overflow wrapping. Both
// halves are hashed because equality compares both.
std::size_t UnitPixelsHash::operator()(const UnitPixels& pixels) const {
    constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325u;
    constexpr std::uint64_t kPrime = 0x100000001B3u;
    std::uint64_t hash = kOffsetBasis;
    for (const TilePixels* half : {&pixels.first, &pixels.second}) {
        for (const std::uint8_t index : *half) hash = (hash ^ index) * kPrime;
    }
    return static_cast<std::size_t>(hash);
}

TilePixels tile_pixels(workspace::TileBytes tile) {
    TilePixels pixels{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            pixels[pixel_index(row, column)] = static_cast<std::uint8_t>(workspace::read_pixel(tile, {row, column}));
        }
    }
    return pixels;
}

// 32 bytes for 64 pixels leave four bits each, so indices must lie in 0 to 15 to survive the
// conversion.
std::array<std::uint8_t, workspace::kTileBytes> tile_bytes(const TilePixels& pixels) {
    std::array<std::uint8_t, workspace::kTileBytes> bytes{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            workspace::write_pixel(bytes, CellPosition{row, column}, pixels[pixel_index(row, column)]);
        }
    }
    return bytes;
}

UnitPixels unit_pixels(const workspace::Tileset& tileset, TileUnit unit) {
    // Both halves start as zeros, so a unit without a partner keeps a blank second half.
    UnitPixels pixels;
    pixels.first = tile_pixels(tileset.tile(unit.first_half()));
    if (const auto second = unit.second_half()) pixels.second = tile_pixels(tileset.tile(*second));
    return pixels;
}

TilePixels flipped(const TilePixels& pixels, Flip flip) {
    const bool horizontal = flip == Flip::horizontal || flip == Flip::both;
    const bool vertical = flip == Flip::vertical || flip == Flip::both;
    TilePixels out{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            // Each target pixel looks up its source: under a vertical flip row 0 reads row 7.
            // Doing it twice restores the tile.
            const int from_row = vertical ? kTileSide - 1 - row : row;
            const int from_column = horizontal ? kTileSide - 1 - column : column;
            out[pixel_index(row, column)] = pixels[pixel_index(from_row, from_column)];
        }
    }
    return out;
}

UnitPixels flipped(const UnitPixels& pixels, Flip flip) {
    return {flipped(pixels.first, flip), flipped(pixels.second, flip)};
}

bool blank(const TilePixels& pixels) {
    return std::ranges::all_of(pixels, [](std::uint8_t index) { return index == 0; });
}

bool blank(const UnitPixels& pixels) { return blank(pixels.first) && blank(pixels.second); }

bool blank_unit(const workspace::Tileset& tileset, TileUnit unit) {
    // Every plane bit is zero exactly when every index is 0, so the bytes can be tested without
    // decoding.
    const auto zero = [](std::uint8_t byte) { return byte == 0; };
    if (!std::ranges::all_of(tileset.tile(unit.first_half()), zero)) return false;
    const auto second = unit.second_half();
    return !second || std::ranges::all_of(tileset.tile(*second), zero);
}

}  // namespace tessaloon::scene
