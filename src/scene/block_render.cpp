/*
 * Draws a range of arrangements into one picture, block by block and cell by cell. The layer
 * decides whether a cell shows the tile its entry names or that tile's partner. The size function
 * fixes the layout that the drawing loop then fills, and both rely on a range that
 * block_range_problem accepts.
 */
#include "scene/block_render.hpp"

#include "scene/block_picture.hpp"
#include "scene/tile_unit.hpp"
#include "views/pixel_buffer.hpp"
#include "views/tile_drawing.hpp"
#include "views/tilemap_entry_drawing.hpp"

namespace tessaloon::scene {

using workspace::kArrangementSide;
using workspace::kTileSide;

namespace {

constexpr std::array<std::uint8_t, workspace::kTileBytes> kBlankTile{};
constexpr workspace::DisplayColour kBlack{0};

void draw_partner(views::PixelSurface surface, const workspace::Tileset& tileset,
                  const workspace::WorkingPalette& palette, workspace::TilemapEntry entry, views::ClientPoint at) {
    const int subpalette = entry.palette_number() - workspace::kFirstDrawnPaletteNumber;
    // Palette numbers below the first drawn one come out negative here; they have no subpalette to
    // look up, so the cell is filled with black.
    if (subpalette < 0 || subpalette >= workspace::kSubpaletteCount) {
        surface.fill_block(at, kTileSide, kBlack);
        return;
    }
    const auto partner = TileUnit::named_by(entry).second_half();
    // A unit without a partner is drawn from the blank tile, so the cell still goes through its
    // own subpalette.
    views::draw_tile(surface, partner ? tileset.tile(*partner) : workspace::TileBytes(kBlankTile),
                     views::subpalette_colours(palette, subpalette),
                     {.top_left = at,
                      .scale = 1,
                      .horizontal_flip = entry.horizontal_flip(),
                      .vertical_flip = entry.vertical_flip()});
}

}  // namespace

Status<> block_range_problem(const BlockRange& range) {
    if (range.count < 1) return fail("the count must be at least 1");
    if (range.across < 1) return fail("the blocks across must be at least 1");
    // The sum is one past the last arrangement, so a range may end exactly at the tileset's last
    // one.
    if (range.first.value < 0 || range.first.value + range.count > workspace::kArrangementsPerTileset)
        return fail("arrangements " + std::to_string(range.first.value) + "–" +
                    std::to_string(range.first.value + range.count - 1) + " run past the last one, " +
                    std::to_string(workspace::kArrangementsPerTileset - 1));
    return {};
}

views::ClientSize block_picture_size(const BlockRange& range) {
    // Rounds up, so a part-filled last row gets its full height: 10 blocks, 4 across, give (10 +
    // 3) / 4 = 3 rows, or 128 × 96 pixels. It divides by the blocks across, which must not be 0.
    const int rows = (range.count + range.across - 1) / range.across;
    return {range.across * kBlockSide, rows * kBlockSide};
}

std::vector<std::uint32_t> render_blocks(const workspace::Tileset& tileset, const workspace::WorkingPalette& palette,
                                         const BlockRange& range, PictureLayer layer) {
    const views::ClientSize size = block_picture_size(range);
    // The pixels start as 0, which is black, so the room after the last block needs no drawing.
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    views::PixelSurface surface(pixels, size);
    for (int k = 0; k < range.count; ++k) {
        const workspace::ArrangementNumber a{range.first.value + k};
        // With 4 blocks across, block 5 is in column 1 of row 1 and starts at (32, 32).
        const views::ClientPoint block{(k % range.across) * kBlockSide, (k / range.across) * kBlockSide};
        for (int row = 0; row < kArrangementSide; ++row) {
            for (int column = 0; column < kArrangementSide; ++column) {
                const workspace::TilemapEntry entry = tileset.entry(a, {row, column});
                const views::ClientPoint at{block.x + column * kTileSide, block.y + row * kTileSide};
                if (layer == PictureLayer::layer1)
                    views::draw_tilemap_entry(tileset, palette, entry, surface, at, 1);
                else
                    draw_partner(surface, tileset, palette, entry, at);
            }
        }
    }
    return pixels;
}

}  // namespace tessaloon::scene
