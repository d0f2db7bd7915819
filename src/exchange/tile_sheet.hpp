#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/png_picture.hpp"
#include "exchange/read_result.hpp"
#include "workspace/colour.hpp"
#include "workspace/selection.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// A tile sheet: an indexed PNG 16 tiles across, tile n at column n mod 16, row n div 16,
// each pixel the tile pixel's colour index.
inline constexpr int kSheetTilesAcross = 16;
// The whole tiles a tileset's graphics stream holds; the one byte of tile 896 it also stores
// is no pixel row and stays out of the sheet.
using workspace::kStoredTileCount;
// The most tiles a sheet of raw tile data may hold: 1,024 rows of 16.
inline constexpr int kMostSheetTiles = 16384;

using SubpaletteColours = std::array<workspace::Bgr555, workspace::kColoursPerSubpalette>;

// The 16 colours a sheet is drawn with and an RGB sheet is matched against, and their name
// for messages ("subpalette 2 of palette 6/1").
struct SheetColours {
    SubpaletteColours colours{};
    std::string name;
};

// Sixteen greys from black to white, for tiles that have no palette.
SheetColours grey_ramp();

PictureSize tile_sheet_size(int tile_count);

// `tiles` holds whole 32-byte planar tiles; a last row that is not full is padded with index 0.
std::vector<std::uint8_t> encode_tile_sheet(std::span<const std::uint8_t> tiles, const SheetColours& colours);

// Planar tiles from a sheet. An indexed PNG gives its indices, which must be 0..15. An RGB or
// RGBA PNG gives each pixel's colour reduced to 5 bits a channel, which must be one of
// `colours` (the first match wins; a fully transparent pixel is index 0). With `tile_count` the
// sheet must have exactly that many tiles' size; without it any whole rows of tiles do.
ReadResult<std::vector<std::uint8_t>> decode_tile_sheet(std::span<const std::uint8_t> png, const SheetColours& colours,
                                                        std::optional<int> tile_count);

}  // namespace tessaloon::exchange
