#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Arrange": the 16 entries of the current arrangement at scale 2 with one-pixel black gaps.
void render_arrange_editor(const workspace::EditorState& state, ArrangeEditorBuffer& buffer);

enum class PointerButton { left, right };

// The cell (row, column) under a point, if the point lies on the editor; a gap line belongs to
// the cell left of or above it.
std::optional<workspace::CellPosition> arrange_editor_cell_at(ClientPoint point);

// A button went down over a cell. Left places the current tile with the current subpalette;
// Shift + left picks the cell's tile as the current tile; right, with or without Shift, steps
// the cell through its four flip states. Moves never act: every change needs its own press.
ViewUpdate arrange_editor_press(workspace::EditorState& state, PointerButton button, ClientPoint point,
                                bool shift_held);

}  // namespace tessaloon::views
