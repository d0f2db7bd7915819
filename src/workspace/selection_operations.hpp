#pragma once

#include <string>

#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// Current tileset := t, palette entry := 0, then the working palette is reloaded.
void select_tileset(EditorState& state, TilesetNumber t);
// position: an item of the palette list, 0 ≤ position < the current tileset's catalogue count.
void select_palette_entry(EditorState& state, int position);
void select_subpalette(EditorState& state, int subpalette);

// Re-reads the 96 colours of the current palette entry from the ROM image.
void reload_working_palette(EditorState& state);

// "group/index" of catalogue entry `position` of tileset t, for the palette list.
std::string palette_entry_text(const Workspace& workspace, TilesetNumber t, int position);

// The working palette entry of the current subpalette and colour.
DisplayColour current_display_colour(const EditorState& state);

}  // namespace tessaloon::workspace
