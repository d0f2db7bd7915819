/*
 * Converts planar tiles to an indexed PNG and back. Encoding unpacks the tiles into one colour
 * index per sheet pixel and passes these to the PNG writer with the palette. Decoding first
 * matches the picture's size to a layout, then decodes the pixels, settles their indices with the
 * help of the current tiles and packs them into planar tiles again. Both directions place pixels
 * through sheet_pixel, so a change to the arrangement there applies to reading and writing alike.
 */
#include "exchange/tile_sheet.hpp"

#include <algorithm>
#include <array>

#include "workspace/tile.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::kTileBytes;
using workspace::kTileSide;

constexpr int kLargestIndex = workspace::kColoursPerSubpalette - 1;
// The layouts a sheet is read in when it may be either, in the order messages name them.
constexpr std::array kEitherLayout = {SheetColumns::thirty_two, SheetColumns::sixteen};

int sheet_width(SheetColumns columns) { return tiles_across(columns) * kTileSide; }
// Both layouts share one limit on tiles, so the narrower sheet may be taller: 16384 tiles are 512
// rows of 32 or 1024 rows of 16.
int most_rows(SheetColumns columns) { return kMostSheetTiles / tiles_across(columns); }

std::string size_text(PictureSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height) + " pixels";
}

std::string across_text(SheetColumns columns) { return std::to_string(tiles_across(columns)) + " tiles across"; }

// The result points into kEitherLayout, which lives as long as the program, so callers may keep
// the span. A requested layout must be one of those listed there, since the one-element span
// starts at the entry that find returns.
std::span<const SheetColumns> layouts_of(const SheetShape& shape) {
    if (!shape.columns) return kEitherLayout;
    return std::span(std::ranges::find(kEitherLayout, *shape.columns), 1);
}

// With a tile count the size must match exactly, so 896 tiles at 32 across need 256 × 224. Without
// one the width must match and the height must be a positive number of whole tile rows within the
// limit.
bool fits(PictureSize size, const SheetShape& shape, SheetColumns columns) {
    if (shape.tile_count) return size == tile_sheet_size(*shape.tile_count, columns);
    return size.width == sheet_width(columns) && size.height > 0 && size.height % kTileSide == 0 &&
           size.height / kTileSide <= most_rows(columns);
}

// The layouts differ in width, 256 against 128 pixels, so at most one can fit and the order of
// trying them does not affect the result.
std::optional<SheetColumns> layout_of(PictureSize size, const SheetShape& shape) {
    for (const SheetColumns columns : layouts_of(shape)) {
        if (fits(size, shape, columns)) return columns;
    }
    return std::nullopt;
}

// "a sheet of 896 tiles is 256 × 224 pixels (32 tiles across) or 128 × 448 pixels (16 tiles
// across)"
std::string accepted_sizes_text(const SheetShape& shape) {
    std::string text = shape.tile_count ? "a sheet of " + std::to_string(*shape.tile_count) + " tiles is "
                                        : "a tile sheet is a multiple of 8 pixels high and ";
    const auto layouts = layouts_of(shape);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const SheetColumns columns = layouts[i];
        if (i > 0) text += " or ";
        if (shape.tile_count) {
            text += size_text(tile_sheet_size(*shape.tile_count, columns)) + " (" + across_text(columns) + ")";
        } else {
            // Without a tile count the whole text reads "a tile sheet is a multiple of 8 pixels
            // high and 256 pixels wide (32 tiles across, at most 4096 pixels high) or 128 pixels
            // wide (16 tiles across, at most 8192 pixels high)".
            text += std::to_string(sheet_width(columns)) + " pixels wide (" + across_text(columns) + ", at most " +
                    std::to_string(most_rows(columns) * kTileSide) + " pixels high)";
        }
    }
    return text;
}

// Where pixel (row, column) of tile n lies on the sheet, as an index into its pixels.
std::size_t sheet_pixel(PictureSize size, SheetColumns columns, int tile, int row, int column) {
    // Tile 33 on a sheet 32 across stands in column 1 of row 1, so its pixel (2, 3) has x = 11 and
    // y = 10, which is index 10 * 256 + 11 = 2571.
    const int x = (tile % tiles_across(columns)) * kTileSide + column;
    const int y = (tile / tiles_across(columns)) * kTileSide + row;
    return std::size_t(y) * std::size_t(size.width) + std::size_t(x);
}

// The colour index of every sheet pixel the tiles cover; the rest are `uncovered`.
std::vector<std::uint8_t> indices_of_tiles(std::span<const std::uint8_t> tiles, PictureSize size, SheetColumns columns,
                                           std::uint8_t uncovered = 0) {
    std::vector<std::uint8_t> indices(std::size_t(size.width) * std::size_t(size.height), uncovered);
    // Limited by the tiles given and by the sheet's room, because the current tiles passed when
    // decoding may be fewer or more than the sheet shows.
    const int tile_count =
        std::min(static_cast<int>(tiles.size() / kTileBytes), (size.height / kTileSide) * tiles_across(columns));
    for (int n = 0; n < tile_count; ++n) {
        const workspace::TileBytes tile(tiles.data() + std::size_t(n) * kTileBytes, kTileBytes);
        for (int row = 0; row < kTileSide; ++row) {
            for (int column = 0; column < kTileSide; ++column) {
                indices[sheet_pixel(size, columns, n, row, column)] =
                    static_cast<std::uint8_t>(workspace::read_pixel(tile, {row, column}));
            }
        }
    }
    return indices;
}

// The sheet must have room for tile_count tiles, but may have more: 40 tiles at 32 across lie on a
// sheet with 64 places, and the last 24 are not read.
std::vector<std::uint8_t> tiles_of_indices(std::span<const std::uint8_t> indices, PictureSize size,
                                           SheetColumns columns, int tile_count) {
    std::vector<std::uint8_t> tiles(std::size_t(tile_count) * kTileBytes);
    for (int n = 0; n < tile_count; ++n) {
        const workspace::MutableTileBytes tile(tiles.data() + std::size_t(n) * kTileBytes, kTileBytes);
        for (int row = 0; row < kTileSide; ++row) {
            for (int column = 0; column < kTileSide; ++column)
                workspace::write_pixel(tile, {row, column}, indices[sheet_pixel(size, columns, n, row, column)]);
        }
    }
    return tiles;
}

}  // namespace

// Looks the number up instead of casting it, so that 24, for example, gives nothing and not an
// enumerator that does not exist.
std::optional<SheetColumns> sheet_columns(int across) {
    for (const SheetColumns columns : kEitherLayout) {
        if (tiles_across(columns) == across) return columns;
    }
    return std::nullopt;
}

// 64 tiles go out 32 across and 48 go out 16 across. 40 also go out 16 across, with the last row
// half full.
SheetColumns default_sheet_columns(int tile_count) {
    return tile_count % tiles_across(SheetColumns::thirty_two) == 0 ? SheetColumns::thirty_two : SheetColumns::sixteen;
}

SheetColours grey_ramp() {
    SheetColours grey;
    for (int i = 0; i <= kLargestIndex; ++i) {
        // Adding half the divisor rounds to the nearest level where plain division would round
        // down. The ends stay exact: index 0 gives 0 and the largest index gives kComponentMax.
        const int level = (i * workspace::kComponentMax + kLargestIndex / 2) / kLargestIndex;
        grey.colours[std::size_t(i)] = workspace::to_bgr555({level, level, level});
    }
    grey.name = "the grey ramp of a tileset without palettes";
    return grey;
}

PictureSize tile_sheet_size(int tile_count, SheetColumns columns) {
    // Rounds up to whole rows: 33 tiles at 32 across take (33 + 31) / 32 = 2 rows. No tiles give a
    // height of 0.
    const int rows = (tile_count + tiles_across(columns) - 1) / tiles_across(columns);
    return {sheet_width(columns), rows * kTileSide};
}

std::vector<std::uint8_t> encode_tile_sheet(std::span<const std::uint8_t> tiles, const SheetColours& colours,
                                            SheetColumns columns) {
    const PictureSize size = tile_sheet_size(static_cast<int>(tiles.size() / kTileBytes), columns);
    std::array<workspace::DisplayColour, workspace::kColoursPerSubpalette> palette;
    std::ranges::transform(colours.colours, palette.begin(), workspace::to_display);
    return encode_indexed_png(size, indices_of_tiles(tiles, size, columns), palette);
}

Result<ReadSheet> decode_tile_sheet(std::span<const std::uint8_t> png, const SheetColours& colours,
                                    const SheetShape& shape, std::span<const std::uint8_t> current) {
    // The size is read and checked ahead of the pixels, so a picture of the wrong size is refused
    // without being decoded.
    const auto size = read_png_size(png);
    if (!size) return fail(size.error().message + "; " + accepted_sizes_text(shape));
    const auto columns = layout_of(*size, shape);
    if (!columns) return fail("is " + size_text(*size) + "; " + accepted_sizes_text(shape));

    const auto decoded = decode_png(png, *size);
    if (!decoded) return Failure{decoded.error()};
    // The current tiles are laid out in the sheet's own layout so that both index lists line up
    // pixel by pixel. Pixels past the last current tile carry kNoCurrentIndex, because 0 is a real
    // colour index.
    const auto indices = read_sheet_indices(
        *decoded, colours, indices_of_tiles(current, *size, *columns, kNoCurrentIndex), tiles_across(*columns));
    if (!indices) return Failure{indices.error()};
    // Without a given count each place on the sheet becomes a tile, padding included: 40 tiles
    // written 16 across make three rows and are read back as 48.
    const int tile_count = shape.tile_count.value_or((size->height / kTileSide) * tiles_across(*columns));
    return ReadSheet{tiles_of_indices(indices->indices, *size, *columns, tile_count), *columns, indices->reading};
}

}  // namespace tessaloon::exchange
