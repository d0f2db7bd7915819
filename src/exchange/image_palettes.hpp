#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "exchange/tile_sheet.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::exchange {

// The 6 subpalettes × 16 colours of one palette entry, as the ROM image holds them.
using PaletteEntryColours = std::array<workspace::Bgr555, workspace::kWorkingPaletteSize>;

// The colours of catalogue entry `position` of tileset t; nothing when the tileset has no such
// entry or its palette does not lie inside the image.
std::optional<PaletteEntryColours> palette_entry_colours(const workspace::EditorState& state,
                                                         workspace::TilesetNumber t, int position);

// Writes the colours that differ into the image as Set colour does (bit 15 becomes 0), as an
// edit of the open import action (or one of its own); a colour equal in its 15 colour bits is
// left as it is. Returns whether anything changed. The entry must exist.
bool write_palette_entry(workspace::EditorState& state, workspace::TilesetNumber t, int position,
                         const PaletteEntryColours& colours);

// "subpalette 2 of palette 6/1"
std::string subpalette_name(const workspace::Workspace& workspace, workspace::TilesetNumber t, int position,
                            int subpalette);

// Subpalette `subpalette` of `colours`, named for messages.
SheetColours subpalette_of(const PaletteEntryColours& colours, std::string name, int subpalette);

// The colours a tile sheet of tileset t is drawn with: the subpalette of the entry when the
// tileset has it, the grey ramp when the tileset has no palette at all. Nothing when the
// tileset has palettes but not that entry.
std::optional<SheetColours> sheet_colours(const workspace::EditorState& state, workspace::TilesetNumber t, int position,
                                          int subpalette);

// A working palette of the entry's colours, for drawing pictures of the tileset.
workspace::WorkingPalette working_palette_of(const PaletteEntryColours& colours);

}  // namespace tessaloon::exchange
