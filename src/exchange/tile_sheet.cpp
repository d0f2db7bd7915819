#include "exchange/tile_sheet.hpp"

#include <algorithm>

#include "exchange/palette_file.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::kTileBytes;
using workspace::kTileSide;

constexpr int kSheetWidth = kSheetTilesAcross * kTileSide;
constexpr int kLargestIndex = workspace::kColoursPerSubpalette - 1;
constexpr int kRgbaChannels = 4;
constexpr int kDisplayShift = 3;

// Where pixel (row, column) of tile n lies on the sheet.
int sheet_x(int tile, int column) { return (tile % kSheetTilesAcross) * kTileSide + column; }
int sheet_y(int tile, int row) { return (tile / kSheetTilesAcross) * kTileSide + row; }

std::string point_text(int x, int y) { return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string size_text(PictureSize size) {
    return std::to_string(size.width) + " × " + std::to_string(size.height) + " pixels";
}

std::optional<std::string> size_problem(PictureSize size, std::optional<int> tile_count) {
    if (tile_count) {
        const PictureSize wanted = tile_sheet_size(*tile_count);
        if (size == wanted) return std::nullopt;
        return "is " + size_text(size) + "; a sheet of " + std::to_string(*tile_count) + " tiles is " +
               size_text(wanted);
    }
    if (size.width == kSheetWidth && size.height > 0 && size.height % kTileSide == 0) return std::nullopt;
    return "is " + size_text(size) + "; a tile sheet is 128 pixels wide and a multiple of 8 pixels high";
}

// The colour index of every sheet pixel, or what is wrong with the first one that has none.
ReadResult<std::vector<std::uint8_t>> sheet_indices(const DecodedPicture& picture, const SheetColours& colours) {
    using Result = ReadResult<std::vector<std::uint8_t>>;
    const auto width = std::size_t(picture.size.width);
    if (picture.indexed) {
        const auto beyond = std::ranges::find_if(picture.indices, [](std::uint8_t v) { return v > kLargestIndex; });
        if (beyond == picture.indices.end()) return {picture.indices, {}};
        const auto at = std::size_t(beyond - picture.indices.begin());
        return Result::refused(point_text(int(at % width), int(at / width)) + " has colour index " +
                               std::to_string(*beyond) + "; a tile pixel takes 0..15");
    }
    Result result;
    result.value.resize(picture.rgba.size() / kRgbaChannels);
    for (std::size_t at = 0; at < result.value.size(); ++at) {
        const std::uint8_t* pixel = picture.rgba.data() + at * kRgbaChannels;
        if (pixel[3] == 0) continue;
        const workspace::Bgr555 reduced =
            workspace::to_bgr555({pixel[0] >> kDisplayShift, pixel[1] >> kDisplayShift, pixel[2] >> kDisplayShift});
        const auto match = std::ranges::find_if(colours.colours, [&](workspace::Bgr555 c) {
            return workspace::to_display(c) == workspace::to_display(reduced);
        });
        if (match == colours.colours.end()) {
            const workspace::DisplayColour seen{std::uint32_t(pixel[0]) << 16 | std::uint32_t(pixel[1]) << 8 |
                                                pixel[2]};
            return Result::refused(point_text(int(at % width), int(at / width)) + " has colour " + colour_text(seen) +
                                   ", which is not in " + colours.name);
        }
        result.value[at] = static_cast<std::uint8_t>(match - colours.colours.begin());
    }
    return result;
}

}  // namespace

SheetColours grey_ramp() {
    SheetColours grey;
    for (int i = 0; i <= kLargestIndex; ++i) {
        const int level = (i * workspace::kComponentMax + kLargestIndex / 2) / kLargestIndex;
        grey.colours[std::size_t(i)] = workspace::to_bgr555({level, level, level});
    }
    grey.name = "the grey ramp of a tileset without palettes";
    return grey;
}

PictureSize tile_sheet_size(int tile_count) {
    const int rows = (tile_count + kSheetTilesAcross - 1) / kSheetTilesAcross;
    return {kSheetWidth, rows * kTileSide};
}

std::vector<std::uint8_t> encode_tile_sheet(std::span<const std::uint8_t> tiles, const SheetColours& colours) {
    const int tile_count = static_cast<int>(tiles.size() / kTileBytes);
    const PictureSize size = tile_sheet_size(tile_count);
    std::vector<std::uint8_t> indices(std::size_t(size.width) * std::size_t(size.height));
    for (int n = 0; n < tile_count; ++n) {
        const workspace::TileBytes tile(tiles.data() + std::size_t(n) * kTileBytes, kTileBytes);
        for (int row = 0; row < kTileSide; ++row) {
            for (int column = 0; column < kTileSide; ++column) {
                indices[std::size_t(sheet_y(n, row)) * std::size_t(size.width) + std::size_t(sheet_x(n, column))] =
                    static_cast<std::uint8_t>(workspace::read_pixel(tile, {row, column}));
            }
        }
    }
    std::array<workspace::DisplayColour, workspace::kColoursPerSubpalette> palette;
    std::ranges::transform(colours.colours, palette.begin(), workspace::to_display);
    return encode_indexed_png(size, indices, palette);
}

ReadResult<std::vector<std::uint8_t>> decode_tile_sheet(std::span<const std::uint8_t> png, const SheetColours& colours,
                                                        std::optional<int> tile_count) {
    using Result = ReadResult<std::vector<std::uint8_t>>;
    const PictureSize largest = tile_sheet_size(tile_count.value_or(kMostSheetTiles));
    const auto decoded = decode_png(png, {largest.width * 4, largest.height * 2});
    if (!decoded.read()) return Result::refused(decoded.problem);
    const DecodedPicture& picture = decoded.value;
    if (const auto problem = size_problem(picture.size, tile_count)) return Result::refused(*problem);

    const auto indices = sheet_indices(picture, colours);
    if (!indices.read()) return Result::refused(indices.problem);
    const int sheet_tiles = (picture.size.height / kTileSide) * kSheetTilesAcross;
    const int count = tile_count.value_or(sheet_tiles);
    Result result;
    result.value.resize(std::size_t(count) * kTileBytes);
    for (int n = 0; n < count; ++n) {
        const workspace::MutableTileBytes tile(result.value.data() + std::size_t(n) * kTileBytes, kTileBytes);
        for (int row = 0; row < kTileSide; ++row) {
            for (int column = 0; column < kTileSide; ++column) {
                workspace::write_pixel(tile, {row, column},
                                       indices.value[std::size_t(sheet_y(n, row)) * std::size_t(picture.size.width) +
                                                     std::size_t(sheet_x(n, column))]);
            }
        }
    }
    return result;
}

}  // namespace tessaloon::exchange
