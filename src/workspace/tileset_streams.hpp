#pragma once

#include "rom/rom_image.hpp"
#include "workspace/load_faults.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Decodes tileset t's graphics (exactly kGraphicsStreamLength bytes) and arrangements (up to a
// full slot) from the streams its pointers name, and flags each stream an earlier save moved
// into the expansion area, so that the next save stores it again.
LoadFault load_tileset_streams(const rom::RomImage& image, TilesetNumber t, Tileset& tileset);

}  // namespace tessaloon::workspace
