/*
 * Captures the selection as a small value and later restores it, checking each part against the
 * image that is open by then.
 */
#include "workspace/selection_place.hpp"

#include "workspace/selection_operations.hpp"

namespace tessaloon::workspace {

namespace {

// Position 7 of 5 becomes 0, and so does any position when count is 0.
int within_or_first(int position, int count) { return position >= 0 && position < count ? position : 0; }

}  // namespace

SelectionPlace selection_place(const Selection& selection) {
    return {selection.tileset, selection.palette_entry, selection.subpalette};
}

void select_place(EditorState& state, SelectionPlace place) {
    // Checked first because the tileset is used to look up the catalogue below.
    if (place.tileset.value < 0 || place.tileset.value >= kTilesetCount) return;
    state.selection.tileset = place.tileset;
    state.selection.palette_entry =
        within_or_first(place.palette_entry, state.workspace.tileset(place.tileset).catalogue.count);
    state.selection.subpalette = within_or_first(place.subpalette, kSubpaletteCount);
    reload_working_palette(state);
}

}  // namespace tessaloon::workspace
