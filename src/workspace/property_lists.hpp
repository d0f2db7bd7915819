#pragma once

#include "rom/rom_image.hpp"
#include "workspace/load_faults.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Copies the property block of each of tileset t's 1,024 arrangements out of the property bank,
// through the tileset's list of block offsets. All 1,024 list words are read, however many
// arrangements the tileset uses.
LoadFault load_property_list(const rom::RomImage& image, TilesetNumber t, Tileset& tileset);

}  // namespace tessaloon::workspace
