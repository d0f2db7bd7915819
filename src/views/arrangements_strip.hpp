#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Arrangements": 15 columns of 4 arrangements from the arrangement scroll position on, at
// natural size with one-pixel black gaps. Column k of the whole strip holds arrangements
// 4k..4k + 3.
void render_arrangements_strip(const workspace::EditorState& state, ArrangementsStripBuffer& buffer);

// A request from the strip's scroll bar (range 0..241): moves the scroll position. The shell
// then sets the scroll bar to the new position and repaints the strip alone.
ViewUpdate strip_scroll(workspace::EditorState& state, ScrollRequest request, int thumb);

// The arrangement under a point of the strip at the current scroll position, if the point lies
// on the strip; a gap line belongs to the cell left of or above it.
std::optional<workspace::ArrangementNumber> strip_arrangement_at(const workspace::EditorState& state,
                                                                 ClientPoint point);
// The 32 × 32 cell that shows an arrangement, when the scroll position shows it at all.
std::optional<ClientRect> strip_cell(const workspace::EditorState& state, workspace::ArrangementNumber arrangement);

// The left button went down: the arrangement under the pointer becomes the current one.
ViewUpdate strip_press(workspace::EditorState& state, ClientPoint point);

}  // namespace tessaloon::views
