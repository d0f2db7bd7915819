#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/png_picture.hpp"
#include "exchange/read_result.hpp"
#include "exchange/sheet_reading.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// A tile sheet: an indexed PNG, tile n at column n mod C, row n div C, each pixel the tile
// pixel's colour index. C is 32 by default, as the Tiles view and the arrangements lay tiles
// out (a 4 × 4 arrangement's rows are 32 tiles apart), or 16.
enum class SheetColumns { sixteen = 16, thirty_two = 32 };
inline constexpr SheetColumns kDefaultSheetColumns = SheetColumns::thirty_two;

constexpr int tiles_across(SheetColumns columns) { return static_cast<int>(columns); }
// 16 or 32 tiles across; nothing for any other number.
std::optional<SheetColumns> sheet_columns(int tiles_across);
// The layout raw tiles go out in when none is asked for: 32 across when the tiles fill whole
// rows of 32, otherwise 16.
SheetColumns default_sheet_columns(int tile_count);

// The whole tiles a tileset's graphics stream holds; the one byte of tile 896 it also stores
// is no pixel row and stays out of the sheet.
using workspace::kStoredTileCount;
// The most tiles a sheet of raw tile data may hold: 1,024 rows of 16.
inline constexpr int kMostSheetTiles = 16384;

// Sixteen greys from black to white, for tiles that have no palette.
SheetColours grey_ramp();

PictureSize tile_sheet_size(int tile_count, SheetColumns columns);

// `tiles` holds whole 32-byte planar tiles; a last row that is not full is padded with index 0.
std::vector<std::uint8_t> encode_tile_sheet(std::span<const std::uint8_t> tiles, const SheetColours& colours,
                                            SheetColumns columns);

// What a sheet must be to be read: exactly `tile_count` tiles' size, or any whole rows of at
// most kMostSheetTiles; in the layout `columns`, or in either, told by the width.
struct SheetShape {
    std::optional<int> tile_count;
    std::optional<SheetColumns> columns;
};

struct ReadSheet {
    std::vector<std::uint8_t> tiles;  // whole 32-byte planar tiles
    SheetColumns columns = kDefaultSheetColumns;
    SheetReading reading = SheetReading::by_index;
};

// Planar tiles from a sheet, its pixels read by the rule of read_sheet_indices: `current`
// holds the tiles as they are now (may be fewer than the sheet's, or none), whose indices a
// colour held twice keeps. A sheet of another size is refused, saying which sizes are read.
Result<ReadSheet> decode_tile_sheet(std::span<const std::uint8_t> png, const SheetColours& colours,
                                    const SheetShape& shape, std::span<const std::uint8_t> current = {});

}  // namespace tessaloon::exchange
