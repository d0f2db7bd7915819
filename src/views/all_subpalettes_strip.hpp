#pragma once

#include <optional>

#include "views/pixel_buffer.hpp"
#include "views/view_geometry.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Palette" with View → Show All Subpalettes: the 96 colours of the palette entry, one row of
// 16 per subpalette, in the strip's own 128 × 32 so that the layout stays as it is. A swatch is
// 8 pixels wide and 5 high; the last row takes the strip's two spare lines as well.
inline constexpr int kAllSwatchWidth = 8;
inline constexpr int kAllSwatchHeight = 5;
static_assert(kAllSwatchWidth * workspace::kColoursPerSubpalette == kPaletteStripSize.width);
static_assert(kAllSwatchHeight * workspace::kSubpaletteCount <= kPaletteStripSize.height);

struct PaletteSwatch {
    int subpalette = 0;
    int colour = 0;
    friend constexpr bool operator==(PaletteSwatch, PaletteSwatch) = default;
};

void render_all_subpalettes(const workspace::EditorState& state, PaletteStripBuffer& buffer);

// The swatch under a point, if the point lies on the strip.
std::optional<PaletteSwatch> all_subpalettes_swatch_at(ClientPoint point);
ClientRect all_subpalettes_swatch(PaletteSwatch swatch);

// The left button went down: subpalette and colour of the swatch become current at once; the
// shell shows the subpalette in its list, syncs the sliders and refreshes.
ViewUpdate all_subpalettes_press(workspace::EditorState& state, ClientPoint point);

}  // namespace tessaloon::views
