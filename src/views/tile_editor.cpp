#include "views/tile_editor.hpp"

#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::TileNumber;

TileNumber edited_tile(const workspace::EditorState& state, Layer layer) {
    const int tile = state.selection.tile.value;
    return TileNumber{layer == Layer::one ? tile : tile + workspace::kSheetTileCount};
}

void render_tile_editor(const workspace::EditorState& state, Layer layer, TileEditorBuffer& buffer) {
    const workspace::TileBytes tile = state.workspace.tileset(state.selection.tileset).tile(edited_tile(state, layer));
    const int subpalette = state.selection.subpalette;
    PixelSurface surface = buffer.surface();
    for (int r = 0; r < workspace::kTileSide; ++r) {
        for (int c = 0; c < workspace::kTileSide; ++c) {
            const int index = workspace::read_pixel(tile, CellPosition{r, c});
            surface.fill_block({kTileEditorPitch * c, kTileEditorPitch * r}, kTileEditorScale,
                               state.working_palette.at(subpalette, index));
        }
    }
}

ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point,
                               bool left_button_held) {
    if (!left_button_held || !state.workspace.rom_loaded) return ViewUpdate::nothing;
    // A stroke keeps reporting positions after it leaves the editor; those paint nothing.
    if (!kTileEditorSize.contains(point)) return ViewUpdate::nothing;
    const CellPosition pixel{point.y / kTileEditorPitch, point.x / kTileEditorPitch};
    const bool changed = workspace::paint_pixel(state, edited_tile(state, layer), pixel);
    return changed ? ViewUpdate::refresh_views : ViewUpdate::nothing;
}

}  // namespace tessaloon::views
