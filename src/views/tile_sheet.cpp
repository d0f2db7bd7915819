#include "views/tile_sheet.hpp"

#include "workspace/tile.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::TileNumber;

void render_tile_sheet(const workspace::EditorState& state, TileSheetBuffer& buffer) {
    const workspace::Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    const int subpalette = state.selection.subpalette;
    PixelSurface surface = buffer.surface();
    for (int tile_row = 0; tile_row < kTileSheetRows; ++tile_row) {
        for (int tile_column = 0; tile_column < kTileSheetColumns; ++tile_column) {
            const workspace::TileBytes tile = tileset.tile(TileNumber{tile_row * kTileSheetColumns + tile_column});
            for (int r = 0; r < workspace::kTileSide; ++r) {
                for (int c = 0; c < workspace::kTileSide; ++c) {
                    const int index = workspace::read_pixel(tile, CellPosition{r, c});
                    surface.fill_block({kTileSheetPitch * tile_column + kTileSheetScale * c,
                                        kTileSheetPitch * tile_row + kTileSheetScale * r},
                                       kTileSheetScale, state.working_palette.at(subpalette, index));
                }
            }
        }
    }
}

ViewUpdate tile_sheet_press(workspace::EditorState& state, ClientPoint point) {
    if (!kTileSheetSize.contains(point)) return ViewUpdate::nothing;
    const int row = point.y / kTileSheetPitch;
    const int column = point.x / kTileSheetPitch;
    state.selection.tile = TileNumber{row * kTileSheetColumns + column};
    return ViewUpdate::refresh_views;
}

}  // namespace tessaloon::views
