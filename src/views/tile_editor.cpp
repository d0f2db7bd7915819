#include "views/tile_editor.hpp"

#include "views/tile_drawing.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::TileNumber;

TileNumber edited_tile(const workspace::EditorState& state, Layer layer) {
    const int tile = state.selection.tile.value;
    return TileNumber{layer == Layer::one ? tile : tile + workspace::kSheetTileCount};
}

void render_tile_editor(const workspace::EditorState& state, Layer layer, TileEditorBuffer& buffer) {
    draw_tile(buffer.surface(), state.workspace.tileset(state.selection.tileset).tile(edited_tile(state, layer)),
              subpalette_colours(state.working_palette, state.selection.subpalette),
              {.top_left = {0, 0}, .scale = kTileEditorScale});
}

std::optional<CellPosition> tile_editor_pixel_at(ClientPoint point) {
    if (!kTileEditorSize.contains(point)) return std::nullopt;
    return CellPosition{point.y / kTileEditorPitch, point.x / kTileEditorPitch};
}

namespace {

ViewUpdate paint_under(workspace::EditorState& state, Layer layer, ClientPoint point) {
    if (!state.workspace.rom_loaded) return ViewUpdate::nothing;
    // A stroke keeps reporting positions after it leaves the editor; those paint nothing.
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!pixel) return ViewUpdate::nothing;
    const bool changed = workspace::paint_pixel(state, edited_tile(state, layer), *pixel);
    return changed ? ViewUpdate::refresh_views : ViewUpdate::nothing;
}

}  // namespace

// A press always starts afresh, so that a release the binding never saw cannot join two
// strokes into one action.
ViewUpdate tile_editor_press(workspace::EditorState& state, Layer layer, ClientPoint point) {
    state.undo_history.begin_action(workspace::ActionKind::paint);
    return paint_under(state, layer, point);
}

ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point, bool left_button_held) {
    if (!left_button_held) return ViewUpdate::nothing;
    state.undo_history.continue_action(workspace::ActionKind::paint);
    return paint_under(state, layer, point);
}

void tile_editor_release(workspace::EditorState& state) { state.undo_history.end_action(workspace::ActionKind::paint); }

ViewUpdate tile_editor_pick_colour(workspace::EditorState& state, Layer layer, ClientPoint point) {
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!pixel) return ViewUpdate::nothing;
    const workspace::TileBytes tile = state.workspace.tileset(state.selection.tileset).tile(edited_tile(state, layer));
    state.selection.colour = workspace::read_pixel(tile, *pixel);
    return ViewUpdate::sync_sliders_and_refresh_views;
}

}  // namespace tessaloon::views
