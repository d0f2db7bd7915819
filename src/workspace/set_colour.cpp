#include <optional>

#include "workspace/current_palette.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

// Palettes live only in the ROM image, which every save writes whole: nothing to flag or undo.
// A tileset without palettes has none to write into; its catalogue slot would name a palette
// of some other tileset or of an earlier image.
void set_colour(EditorState& state, ColourComponents colour) {
    const std::optional<rom::FileOffset> palette = current_palette_of_tileset(state);
    if (!palette) return;
    const rom::FileOffset at = colour_offset(*palette, state.selection.subpalette, state.selection.colour);
    const Bgr555 value = to_bgr555(colour);
    if (state.image.word(at) == value.value) return;
    state.image.set_word(at, value.value);
    state.unsaved_changes = true;
}

}  // namespace tessaloon::workspace
