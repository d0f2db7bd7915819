/*
 * Draws a subpalette as a grid of square swatches and maps points on that grid to colour indexes
 * and back. Index, row and column are tied by index = row * kPaletteStripColumns + column in the
 * drawing, the hit test and the swatch rectangle, so a new layout has to change the three
 * together. A press runs the hit test and stores its result in the shared editor state.
 */
#include "views/palette_strip.hpp"

#include "workspace/selection_operations.hpp"

namespace tessaloon::views {

void render_palette_strip(const workspace::EditorState& state, PaletteStripBuffer& buffer) {
    const int subpalette = state.selection.subpalette;
    PixelSurface surface = buffer.surface();
    for (int row = 0; row < kPaletteStripRows; ++row) {
        for (int column = 0; column < kPaletteStripColumns; ++column) {
            const int index = row * kPaletteStripColumns + column;
            surface.fill_block({kPaletteStripPitch * column, kPaletteStripPitch * row}, kPaletteStripPitch,
                               state.working_palette.at(subpalette, index));
        }
    }
}

std::optional<int> palette_strip_colour_at(ClientPoint point) {
    if (!kPaletteStripSize.contains(point)) return std::nullopt;
    // With 16-pixel swatches in rows of 8, point (37, 20) is row 1, column 2, so colour 10.
    return (point.y / kPaletteStripPitch) * kPaletteStripColumns + point.x / kPaletteStripPitch;
}

ClientRect palette_strip_swatch(int colour) {
    const int row = colour / kPaletteStripColumns;
    const int column = colour % kPaletteStripColumns;
    return {{kPaletteStripPitch * column, kPaletteStripPitch * row}, {kPaletteStripPitch, kPaletteStripPitch}};
}

ViewUpdate palette_strip_press(workspace::EditorState& state, ClientPoint point) {
    const std::optional<int> colour = palette_strip_colour_at(point);
    if (!colour) return ViewUpdate::nothing;
    state.selection.colour = *colour;
    workspace::reload_working_palette(state);
    return ViewUpdate::sync_sliders_and_refresh_views;
}

}  // namespace tessaloon::views
