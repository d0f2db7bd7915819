/*
 * Draws the current arrangement enlarged and turns button presses on it into edits. The drawing
 * and the hit test share one pitch, so a click reaches the entry seen under the pointer. A press
 * finds its cell, hands it to one edit operation and asks for a refresh.
 */
#include "views/arrange_editor.hpp"

#include "views/tilemap_entry_drawing.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::kArrangementSide;

void render_arrange_editor(const workspace::EditorState& state, ArrangeEditorBuffer& buffer) {
    const workspace::Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    PixelSurface surface = buffer.surface();
    // The entries do not cover the gaps between them, so this black fill is what shows there and
    // must come first.
    surface.fill(workspace::DisplayColour{0});
    for (int r = 0; r < kArrangementSide; ++r) {
        for (int c = 0; c < kArrangementSide; ++c) {
            draw_tilemap_entry(tileset, state.working_palette,
                               tileset.entry(state.selection.arrangement, CellPosition{r, c}), surface,
                               {kArrangeEditorPitch * c, kArrangeEditorPitch * r}, kArrangeEditorScale);
        }
    }
}

std::optional<CellPosition> arrange_editor_cell_at(ClientPoint point) {
    if (!kArrangeEditorSize.contains(point)) return std::nullopt;
    // A point outside has already been refused, so the quotients are cell indices; y gives the row
    // and x the column.
    return CellPosition{point.y / kArrangeEditorPitch, point.x / kArrangeEditorPitch};
}

ViewUpdate arrange_editor_press(workspace::EditorState& state, PointerButton button, ClientPoint point,
                                bool shift_held) {
    const std::optional<CellPosition> cell = arrange_editor_cell_at(point);
    if (!cell) return ViewUpdate::nothing;
    // The right button is tested before Shift, which is why Shift makes no difference to it.
    if (button == PointerButton::right) {
        workspace::cycle_flips(state, *cell);
    } else if (shift_held) {
        workspace::pick_tile(state, *cell);
    } else {
        workspace::place_tile(state, *cell);
    }
    return ViewUpdate::refresh_views;
}

}  // namespace tessaloon::views
