/*
 * Draws the tile sheet and converts between client points and tile numbers, both ways with the
 * same pitch and column count, so a drawn cell and the tile found under it agree. The press sets
 * the current tile, which then stays put as the fixed corner while marking calls move the other
 * end of the block. Both input calls return what needs repainting.
 */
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

std::optional<TileNumber> tile_sheet_tile_at(ClientPoint point) {
    // This test must precede the divisions: they round towards zero, so x = -5 would otherwise
    // land in column 0.
    if (!kTileSheetSize.contains(point)) return std::nullopt;
    const int row = point.y / kTileSheetPitch;
    const int column = point.x / kTileSheetPitch;
    // Point (40, 20) gives row 1, column 2 and so tile 34.
    return TileNumber{row * kTileSheetColumns + column};
}

// Undoes the mapping above: tile 34 gives top left (32, 16). The number is not checked, and 512
// would give a cell below the sheet.
ClientRect tile_sheet_cell(TileNumber tile) {
    const int row = tile.value / kTileSheetColumns;
    const int column = tile.value % kTileSheetColumns;
    return {{kTileSheetPitch * column, kTileSheetPitch * row}, {kTileSheetPitch, kTileSheetPitch}};
}

ViewUpdate tile_sheet_press(workspace::EditorState& state, ClientPoint point) {
    const std::optional<TileNumber> tile = tile_sheet_tile_at(point);
    if (!tile) return ViewUpdate::nothing;
    state.selection.tile = *tile;
    state.selection.marked_block = workspace::TileBlock{*tile};
    return ViewUpdate::refresh_views;
}

ViewUpdate tile_sheet_mark_block(workspace::EditorState& state, ClientPoint point) {
    const std::optional<TileNumber> tile = tile_sheet_tile_at(point);
    if (!tile) return ViewUpdate::nothing;
    const workspace::TileBlock block = workspace::block_between(state.selection.tile, *tile);
    // Movement within one cell yields the same block, so it costs no repaint.
    if (block == state.selection.marked_block) return ViewUpdate::nothing;
    state.selection.marked_block = block;
    return ViewUpdate::refresh_views;
}

ClientRect tile_sheet_block_rect(const workspace::EditorState& state) {
    const workspace::TileBlock block = workspace::current_block(state.selection);
    const ClientRect first = tile_sheet_cell(block.first);
    // A block of 3 columns and 2 rows covers 48 × 32 pixels.
    return {first.top_left, {kTileSheetPitch * block.columns, kTileSheetPitch * block.rows}};
}

}  // namespace tessaloon::views
