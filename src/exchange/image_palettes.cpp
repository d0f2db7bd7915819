/*
 * Reads and writes the colours of one palette entry in the ROM image, and derives from them what
 * sheets and pictures are drawn with. Reading and writing both start at palette_offset, which
 * turns a tileset and position into a checked offset, and then step through the colours with
 * colour_at. The other functions work on the array that palette_entry_colours returns:
 * sheet_colours cuts one subpalette out of it, working_palette_of converts it all for display.
 */
#include "exchange/image_palettes.hpp"

#include "workspace/current_palette.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::exchange {

namespace {

// The low 15 bits of a stored word are its colour; bit 15 is masked off wherever colours are read
// or compared.
constexpr std::uint16_t kColourBits = 0x7FFF;

// The position is checked before it indexes the entries, and the whole palette must fit in the
// image, so callers can read every word of it without another bounds check.
std::optional<rom::FileOffset> palette_offset(const workspace::Workspace& workspace, workspace::TilesetNumber t,
                                              int position) {
    const workspace::PaletteCatalogue& catalogue = workspace.tileset(t).catalogue;
    if (position < 0 || position >= catalogue.count) return std::nullopt;
    const rom::FileOffset palette = catalogue.entries[std::size_t(position)].offset;
    if (!rom::RomImage::contains(palette, workspace::kPaletteBytes)) return std::nullopt;
    return palette;
}

// Splits a flat index into subpalette and colour: with 16 colours each, 37 is colour 5 of
// subpalette 2.
rom::FileOffset colour_at(rom::FileOffset palette, std::size_t i) {
    return workspace::colour_offset(palette, int(i) / workspace::kColoursPerSubpalette,
                                    int(i) % workspace::kColoursPerSubpalette);
}

}  // namespace

std::optional<PaletteEntryColours> palette_entry_colours(const workspace::EditorState& state,
                                                         workspace::TilesetNumber t, int position) {
    const auto palette = palette_offset(state.workspace, t, position);
    if (!palette) return std::nullopt;
    PaletteEntryColours colours;
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] =
            workspace::Bgr555{static_cast<std::uint16_t>(state.image.word(colour_at(*palette, i)) & kColourBits)};
    return colours;
}

bool write_palette_entry(workspace::EditorState& state, workspace::TilesetNumber t, int position,
                         const PaletteEntryColours& colours) {
    const auto palette = palette_offset(state.workspace, t, position);
    // A missing entry gives the same false as colours that were already there, so a caller can't
    // tell the two apart from the result.
    if (!palette) return false;
    std::array<std::uint8_t, workspace::kPaletteBytes> bytes;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint16_t stored = state.image.word(colour_at(*palette, i));
        const std::uint16_t wanted = colours[i].value & kColourBits;
        // A word whose colour bits already match is kept whole, bit 15 included: 0x801F stays
        // 0x801F when 0x001F is wanted, but becomes 0x001E when 0x001E is.
        const std::uint16_t word = (stored & kColourBits) == wanted ? stored : wanted;
        bytes[2 * i] = static_cast<std::uint8_t>(word & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    // One region covers the palette from its first byte, so the bytes above have to be in image
    // order, low byte first.
    const workspace::ByteRegion region{.store = workspace::ByteStore::rom_image,
                                       .tileset = {},
                                       .offset = palette->value,
                                       .length = workspace::kPaletteBytes};
    return workspace::replace_bytes(state, workspace::ActionKind::import, region, bytes) !=
           workspace::ReplaceResult::unchanged;
}

std::string subpalette_name(const workspace::Workspace& workspace, workspace::TilesetNumber t, int position,
                            int subpalette) {
    return "subpalette " + std::to_string(subpalette) + " of palette " +
           workspace::palette_entry_text(workspace, t, position);
}

// Subpalette 2 takes colours 32 to 47. The number isn't checked here, so it must be 0 to 5.
SheetColours subpalette_of(const PaletteEntryColours& colours, std::string name, int subpalette) {
    SheetColours sheet;
    for (std::size_t i = 0; i < sheet.colours.size(); ++i)
        sheet.colours[i] = colours[std::size_t(subpalette) * workspace::kColoursPerSubpalette + i];
    sheet.name = std::move(name);
    return sheet;
}

std::optional<SheetColours> sheet_colours(const workspace::EditorState& state, workspace::TilesetNumber t, int position,
                                          int subpalette) {
    // Tested first, because palette_entry_colours returns nothing both for a tileset without
    // palettes and for a wrong position, and only the former gets the grey ramp.
    if (state.workspace.tileset(t).catalogue.count == 0) return grey_ramp();
    const auto colours = palette_entry_colours(state, t, position);
    if (!colours) return std::nullopt;
    return subpalette_of(*colours, subpalette_name(state.workspace, t, position, subpalette), subpalette);
}

workspace::WorkingPalette working_palette_of(const PaletteEntryColours& colours) {
    workspace::WorkingPalette palette;
    for (std::size_t i = 0; i < colours.size(); ++i) palette.colours[i] = workspace::to_display(colours[i]);
    return palette;
}

}  // namespace tessaloon::exchange
