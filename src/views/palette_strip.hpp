#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Palette": the 16 colours of the current subpalette as 16 × 16 swatches in 2 rows of 8.
void render_palette_strip(const workspace::EditorState& state, PaletteStripBuffer& buffer);

// The colour index of the swatch under a point, if the point lies on the strip.
std::optional<int> palette_strip_colour_at(ClientPoint point);
// The 16 × 16 swatch of a colour index of the current subpalette.
ClientRect palette_strip_swatch(int colour);

// The left button went down: the swatch under the pointer becomes the current colour and the
// working palette is reloaded; the shell then syncs the sliders and refreshes the views.
ViewUpdate palette_strip_press(workspace::EditorState& state, ClientPoint point);

}  // namespace tessaloon::views
