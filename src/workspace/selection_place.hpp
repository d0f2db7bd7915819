#pragma once

#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// Where the user left off in an image: the tileset, palette entry and subpalette the lists
// showed, which the editor keeps per image and selects again when the image is reopened.
struct SelectionPlace {
    TilesetNumber tileset;
    int palette_entry = 0;
    int subpalette = 0;
    friend constexpr bool operator==(const SelectionPlace&, const SelectionPlace&) = default;
};

SelectionPlace selection_place(const Selection& selection);

// Selects the place as far as the open image has it, and reloads the working palette: a
// place whose tileset is none of the game's changes nothing, a palette entry the tileset's
// catalogue does not have becomes its first, and a subpalette out of range the first.
void select_place(EditorState& state, SelectionPlace place);

}  // namespace tessaloon::workspace
