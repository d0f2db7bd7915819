#include <array>
#include <optional>

#include "workspace/current_palette.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

// Palettes live only in the ROM image, which every save writes whole: nothing to flag.
// A tileset without palettes has none to write into; its catalogue slot would name a palette
// of some other tileset or of an earlier image.
void set_colour(EditorState& state, ColourComponents colour) {
    const std::optional<rom::FileOffset> palette = current_palette_of_tileset(state);
    if (!palette) return;
    const rom::FileOffset at = colour_offset(*palette, state.selection.subpalette, state.selection.colour);
    const Bgr555 value = to_bgr555(colour);
    const std::array<std::uint8_t, kColourBytes> word{static_cast<std::uint8_t>(value.value & 0xFF),
                                                      static_cast<std::uint8_t>(value.value >> 8)};
    replace_bytes(state, ActionKind::colour,
                  {.store = ByteStore::rom_image, .tileset = {}, .offset = at.value, .length = kColourBytes}, word);
}

}  // namespace tessaloon::workspace
