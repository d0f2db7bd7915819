#include "views/tile_sheet.hpp"

#include "views/tile_drawing.hpp"

namespace tessaloon::views {

using workspace::TileNumber;

void render_tile_sheet(const workspace::EditorState& state, TileSheetBuffer& buffer) {
    const workspace::Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    const SubpaletteColours colours = subpalette_colours(state.working_palette, state.selection.subpalette);
    for (int row = 0; row < kTileSheetRows; ++row) {
        for (int column = 0; column < kTileSheetColumns; ++column) {
            draw_tile(buffer.surface(), tileset.tile(TileNumber{row * kTileSheetColumns + column}), colours,
                      {.top_left = {kTileSheetPitch * column, kTileSheetPitch * row}, .scale = kTileSheetScale});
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
