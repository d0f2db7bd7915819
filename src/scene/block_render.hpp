#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/result.hpp"
#include "views/view_geometry.hpp"
#include "workspace/selection.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::scene {

// Which half of the blocks' units a picture shows.
enum class PictureLayer { layer1, layer2 };

// `count` arrangements from `first`, laid out `across` blocks to a row, row by row: the layout
// a picture import reads back.
struct BlockRange {
    workspace::ArrangementNumber first;
    int count = 1;
    int across = 1;
};

// The range can be drawn, or why not ("the count must be at least 1").
Status<> block_range_problem(const BlockRange& range);

views::ClientSize block_picture_size(const BlockRange& range);

// The blocks as 0x00RRGGBB pixels, each cell's tile (or its partner, blank for tiles 384..511)
// drawn with the cell's flips and subpalette; palette numbers 0 and 1 and the room after the
// last block are black.
std::vector<std::uint32_t> render_blocks(const workspace::Tileset& tileset, const workspace::WorkingPalette& palette,
                                         const BlockRange& range, PictureLayer layer);

}  // namespace tessaloon::scene
