#pragma once

#include <cstdint>
#include <optional>

#include "rom/address.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

inline constexpr std::uint32_t kSubpaletteBytes = 32;
inline constexpr std::uint32_t kColourBytes = 2;

// Where the palette of the current palette entry starts, read from the catalogue slot even
// when the tileset lists fewer palettes (the slot then holds offset 0 or what an earlier image
// left there). Nothing when the slot lies beyond the catalogue or the palette's 192 bytes do
// not lie wholly inside the ROM image: a damaged palette table must not lead outside it.
std::optional<rom::FileOffset> current_palette_offset(const EditorState& state);

// Where the current palette entry's palette starts, only when that entry is one of the
// current tileset's palettes: colour writes go nowhere else.
std::optional<rom::FileOffset> current_palette_of_tileset(const EditorState& state);

constexpr rom::FileOffset colour_offset(rom::FileOffset palette, int subpalette, int colour) {
    return palette + static_cast<std::uint32_t>(subpalette) * kSubpaletteBytes +
           static_cast<std::uint32_t>(colour) * kColourBytes;
}

}  // namespace tessaloon::workspace
