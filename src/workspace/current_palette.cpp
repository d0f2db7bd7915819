/*
 * Finds where the selected palette starts in the ROM image. The stricter function first compares
 * the position with the tileset's palette count, then leaves the remaining checks to the other.
 */
#include "workspace/current_palette.hpp"

#include <cstddef>

namespace tessaloon::workspace {

std::optional<rom::FileOffset> current_palette_offset(const EditorState& state) {
    const int position = state.selection.palette_entry;
    // Must come before the indexing below: position kCatalogueCapacity is already one past the
    // last slot.
    if (position < 0 || position >= kCatalogueCapacity) return std::nullopt;
    const PaletteCatalogue& catalogue = state.workspace.tileset(state.selection.tileset).catalogue;
    const rom::FileOffset palette = catalogue.entries[static_cast<std::size_t>(position)].offset;
    if (!rom::RomImage::contains(palette, kPaletteBytes)) return std::nullopt;
    return palette;
}

std::optional<rom::FileOffset> current_palette_of_tileset(const EditorState& state) {
    const PaletteCatalogue& catalogue = state.workspace.tileset(state.selection.tileset).catalogue;
    if (state.selection.palette_entry >= catalogue.count) return std::nullopt;
    return current_palette_offset(state);
}

}  // namespace tessaloon::workspace
