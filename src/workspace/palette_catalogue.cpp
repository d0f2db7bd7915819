/*
 * Sorts the image's palettes into per-tileset catalogues. For each group, add_group works out the
 * size from neighbouring pointers, reads which tileset it belongs to, checks that its bytes lie in
 * the image and that the catalogue has room, and then appends one entry per palette. The entries
 * hold offsets into the image, not colours.
 */
#include "workspace/palette_catalogue.hpp"

#include <string>

#include "rom/game_tables.hpp"

namespace tessaloon::workspace {

namespace {

// The signed result matters: a group starting at 0x200 whose successor starts at 0x100 gives -256,
// where an unsigned size would be huge.
std::int32_t group_size(const rom::RomImage& image, int g) {
    const rom::HiromAddress start = image.pointer(rom::kPalettePointerTable, g);
    const rom::HiromAddress end =
        g + 1 < rom::kPaletteGroupCount ? image.pointer(rom::kPalettePointerTable, g + 1) : rom::kEndOfPaletteData;
    // Pointers are 32-bit words; a group that ends before it starts holds nothing.
    return static_cast<std::int32_t>(end.value - start.value);
}

std::string group_text(int g) { return "palette group " + std::to_string(g); }

LoadFault add_group(const rom::RomImage& image, int g, Workspace& workspace) {
    const std::int32_t size = group_size(image, g);
    // Leaves before the tileset number and the pointer are checked, so a group without a whole
    // palette cannot make the load fail.
    if (size < static_cast<std::int32_t>(kPaletteBytes)) return {};
    // Bytes after the last whole palette are ignored.
    const auto palettes = static_cast<std::uint32_t>(size) / kPaletteBytes;

    const int t = image.byte(rom::kPaletteGroupTable + std::uint32_t(g * rom::kPaletteGroupEntrySize));
    if (t >= kTilesetCount) {
        return damaged_table(group_text(g) + " names tileset " + std::to_string(t) + ", but there are only " +
                             std::to_string(kTilesetCount));
    }
    const rom::FileOffset first = rom::to_file_offset(image.pointer(rom::kPalettePointerTable, g));
    // Tested on its own first, so that a bad pointer gets a different message from a group that
    // starts inside the image and runs out of it.
    if (!rom::RomImage::contains(first, 1)) {
        return damaged_table("palette pointer " + std::to_string(g) + " points outside the image");
    }
    if (!rom::RomImage::contains(first, palettes * kPaletteBytes)) {
        return damaged_table(group_text(g) + " runs past the end of the image");
    }
    PaletteCatalogue& catalogue = workspace.tilesets[std::size_t(t)].catalogue;
    // Checked for the whole group before anything is appended, so the loop below cannot run past
    // the array.
    if (std::uint32_t(catalogue.count) + palettes > std::uint32_t{kCatalogueCapacity}) {
        return damaged_table("tileset " + std::to_string(t) + " is given more than " +
                             std::to_string(kCatalogueCapacity) + " palettes (at " + group_text(g) + ")");
    }
    for (std::uint32_t k = 0; k < palettes; ++k) {
        // The count carries on from earlier groups, so several groups can share a tileset, while k
        // starts at 0 for each.
        catalogue.entries[std::size_t(catalogue.count++)] = {.group = static_cast<std::int8_t>(g),
                                                             .index = static_cast<std::int8_t>(k),
                                                             .offset = first + k * kPaletteBytes};
    }
    return {};
}

}  // namespace

LoadFault build_palette_catalogues(const rom::RomImage& image, Workspace& workspace) {
    for (int g = 0; g < rom::kPaletteGroupCount; ++g) {
        if (auto fault = add_group(image, g, workspace)) return fault;
    }
    return {};
}

}  // namespace tessaloon::workspace
