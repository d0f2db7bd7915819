#pragma once

#include <cstdint>

#include "workspace/tile.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::demo {

// The pictures the demo image's tiles are cut from: each is 32 × 32 pixels, the size of one
// arrangement, and cut into its 4 × 4 tiles. Ground pictures repeat seamlessly every 32 pixels,
// so that arrangements of them lie side by side, and so do tiles from different ground
// pictures at the same cell. Objects (trees, houses, ...) stand on ground of their own.
enum class DemoBlock : char {
    grass = 'g',
    flowers = 'f',
    water = 'w',
    sand = 's',
    path = 'p',
    snow = 'n',
    brick = 'b',
    cobble = 'c',
    planks = 'k',
    shingles = 'r',
    rock = 'o',
    checker = 'x',
    carpet = 'm',
    lava = 'l',
    crystal = 'y',
    tree = 't',
    pine = 'i',
    house = 'h',
    boulder = 'u',
    shelf = 'e',
    fence = 'z',
};

// A block's picture is one arrangement's, 4 × 4 tiles.
inline constexpr int kDemoBlockSide = workspace::kArrangementSide * workspace::kTileSide;

// The colour index (a DemoColour) of pixel (x, y), each 0..31, of the block's picture. The seed
// varies the picture's noise, so that two blocks of one kind differ.
int demo_block_pixel(DemoBlock block, std::uint32_t seed, int x, int y);

// The property byte of the block's cell (row, column), each 0..3: 0x00 open ground, 0x04 water,
// 0x08 lava, 0x10 a door, 0x40 drawn over whoever walks behind it, 0x80 solid.
std::uint8_t demo_block_property(DemoBlock block, int row, int column);

// Objects read wrongly upside down and break when mixed with other blocks.
bool is_demo_object(DemoBlock block);

}  // namespace tessaloon::demo
