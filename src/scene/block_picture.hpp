#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "text/result.hpp"
#include "workspace/colour.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::scene {

// An arrangement is 4 × 4 cells of 8 × 8 pixels.
inline constexpr int kBlockSide = workspace::kArrangementSide * workspace::kTileSide;

// A pixel of a picture to import, its colour reduced to the palette's 5 bits per channel.
struct PicturePixel {
    workspace::Bgr555 colour;
    // Fully transparent: colour 0 of whatever subpalette the cell takes.
    bool transparent = false;
    friend bool operator==(PicturePixel, PicturePixel) = default;
};

// A picture of whole blocks, row-major from the top row down.
struct BlockPicture {
    int width = 0;
    int height = 0;
    std::vector<PicturePixel> pixels;

    const PicturePixel& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    int blocks_across() const { return width / kBlockSide; }
    int block_count() const { return blocks_across() * (height / kBlockSide); }
};

// From 8 bits of red, green, blue and alpha a pixel: each colour keeps its top 5 bits, and
// alpha 0 makes the pixel transparent.
BlockPicture picture_from_rgba(int width, int height, std::span<const std::uint8_t> rgba);

// The picture can be cut into blocks, or why not ("is 100 × 64 pixels; ...").
Status<> block_picture_problem(const BlockPicture& picture);

}  // namespace tessaloon::scene
