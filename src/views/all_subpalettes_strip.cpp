/*
 * Maps swatches to rectangles and points back to swatches, and builds both the drawing and the
 * mouse handling on that pair. Drawing fills the rectangles from the working palette; a press
 * looks up the swatch and writes it to the selection. The two mappings must agree, or a click
 * would select a different colour from the one shown.
 */
#include "views/all_subpalettes_strip.hpp"

#include <algorithm>

#include "workspace/selection_operations.hpp"

namespace tessaloon::views {

namespace {

constexpr int kLastRow = workspace::kSubpaletteCount - 1;

}  // namespace

ClientRect all_subpalettes_swatch(PaletteSwatch swatch) {
    const int top = kAllSwatchHeight * swatch.subpalette;
    // The last row starts at 25 and takes what is left of the 32 lines, so it is 7 high instead of
    // 5.
    const int height = swatch.subpalette == kLastRow ? kPaletteStripSize.height - top : kAllSwatchHeight;
    return {{kAllSwatchWidth * swatch.colour, top}, {kAllSwatchWidth, height}};
}

void render_all_subpalettes(const workspace::EditorState& state, PaletteStripBuffer& buffer) {
    for (int subpalette = 0; subpalette < workspace::kSubpaletteCount; ++subpalette) {
        for (int colour = 0; colour < workspace::kColoursPerSubpalette; ++colour) {
            const ClientRect swatch = all_subpalettes_swatch({subpalette, colour});
            const std::uint32_t shown = state.working_palette.at(subpalette, colour).value;
            for (int y = swatch.top_left.y; y < swatch.top_left.y + swatch.size.height; ++y) {
                for (int x = swatch.top_left.x; x < swatch.top_left.x + swatch.size.width; ++x) buffer.at(x, y) = shown;
            }
        }
    }
}

std::optional<PaletteSwatch> all_subpalettes_swatch_at(ClientPoint point) {
    if (!kPaletteStripSize.contains(point)) return std::nullopt;
    return PaletteSwatch{std::min(point.y / kAllSwatchHeight, kLastRow), point.x / kAllSwatchWidth};
}

ViewUpdate all_subpalettes_press(workspace::EditorState& state, ClientPoint point) {
    const std::optional<PaletteSwatch> swatch = all_subpalettes_swatch_at(point);
    if (!swatch) return ViewUpdate::nothing;
    state.selection.colour = swatch->colour;
    workspace::select_subpalette(state, swatch->subpalette);
    return ViewUpdate::show_subpalette_and_sync_sliders;
}

}  // namespace tessaloon::views
