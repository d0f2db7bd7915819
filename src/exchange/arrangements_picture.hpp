#pragma once

#include <cstdint>
#include <vector>

#include "exchange/png_picture.hpp"
#include "workspace/selection.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// The size of the picture of `count` arrangements: columns of four, 33 pixels apart, as the
// Arrangements strip lays them out; one column when there are none.
PictureSize arrangements_picture_size(int count);

// An RGB PNG of the arrangements a save writes, drawn as the Arrangements strip draws them, with
// the gap lines black. For looking at only: nothing reads it back.
std::vector<std::uint8_t> encode_arrangements_picture(const workspace::Tileset& tileset,
                                                      const workspace::WorkingPalette& palette);

}  // namespace tessaloon::exchange
