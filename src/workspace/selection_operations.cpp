/*
 * Changes the current tileset, palette entry or subpalette and keeps the working palette in step
 * with the selection. The setters store what they are given unchecked, so callers must pass values
 * in range.
 */
#include "workspace/selection_operations.hpp"

#include <cstddef>
#include <optional>

#include "workspace/current_palette.hpp"

namespace tessaloon::workspace {

void select_tileset(EditorState& state, TilesetNumber t) {
    state.selection.tileset = t;
    // The old position counted within the previous tileset's catalogue and means nothing in the
    // new one.
    state.selection.palette_entry = 0;
    reload_working_palette(state);
}

void select_palette_entry(EditorState& state, int position) {
    state.selection.palette_entry = position;
    reload_working_palette(state);
}

void select_subpalette(EditorState& state, int subpalette) {
    state.selection.subpalette = subpalette;
    reload_working_palette(state);
}

void reload_working_palette(EditorState& state) {
    // Without a palette every entry is set to the default colour, so none of the previous
    // palette's colours linger.
    const std::optional<rom::FileOffset> palette = current_palette_offset(state);
    for (int s = 0; s < kSubpaletteCount; ++s) {
        for (int i = 0; i < kColoursPerSubpalette; ++i) {
            // Subpalettes lie one after another: subpalette 2, colour 5 is entry 2 * 16 + 5 = 37.
            const auto entry = static_cast<std::size_t>(s * kColoursPerSubpalette + i);
            state.working_palette.colours[entry] =
                palette ? to_display(Bgr555{state.image.word(colour_offset(*palette, s, i))}) : DisplayColour{};
        }
    }
}

std::string palette_entry_text(const Workspace& workspace, TilesetNumber t, int position) {
    const PaletteCatalogueEntry& entry = workspace.tileset(t).catalogue.entries[static_cast<std::size_t>(position)];
    return std::to_string(entry.group) + '/' + std::to_string(entry.index);
}

DisplayColour current_display_colour(const EditorState& state) {
    return state.working_palette.at(state.selection.subpalette, state.selection.colour);
}

}  // namespace tessaloon::workspace
