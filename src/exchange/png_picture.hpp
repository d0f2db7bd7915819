#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "exchange/read_result.hpp"
#include "workspace/colour.hpp"

namespace tessaloon::exchange {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PictureSize, PictureSize) = default;
};

// A PNG as the importers need it: the colour index of every pixel and the palette when the
// file is indexed, otherwise every pixel as 8-bit red, green, blue and alpha (a grey or 16-bit
// file converted so). Row-major from the top row down; a see-through colour or palette entry
// has alpha 0.
struct DecodedPicture {
    PictureSize size;
    bool indexed = false;
    std::vector<std::uint8_t> indices;  // one per pixel, indexed files only
    std::vector<std::uint8_t> palette;  // four per palette entry, indexed files only
    std::vector<std::uint8_t> rgba;     // four per pixel, other files only
};

inline constexpr int kRgbaChannels = 4;

// Writes an indexed PNG of 4 bits per pixel: `indices` holds one value 0..15 per pixel,
// `palette` the 16 colours, and index 0 is marked transparent.
std::vector<std::uint8_t> encode_indexed_png(PictureSize size, std::span<const std::uint8_t> indices,
                                             std::span<const workspace::DisplayColour, 16> palette);

// Writes an RGB PNG of 8 bits per channel from 0x00RRGGBB pixels.
std::vector<std::uint8_t> encode_rgb_png(PictureSize size, std::span<const std::uint32_t> pixels);

// Writes 0x00RRGGBB pixels as an indexed PNG of 8 bits per pixel, its palette the colours in
// the order they first occur, when they are 256 colours or fewer; otherwise as encode_rgb_png.
// A third of the bytes to compress, for pictures of few colours.
std::vector<std::uint8_t> encode_picture_png(PictureSize size, std::span<const std::uint32_t> pixels);

// The width and height the header gives, or why there are none ("has a width or height of 0
// ..."), without decoding a pixel.
Result<PictureSize> read_png_size(std::span<const std::uint8_t> file);

// Reads the header first and refuses a picture larger than `largest` in either direction
// before any pixel is decoded, so a hostile header cannot make the reader allocate much.
Result<DecodedPicture> decode_png(std::span<const std::uint8_t> file, PictureSize largest);

}  // namespace tessaloon::exchange
