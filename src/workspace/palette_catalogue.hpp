#pragma once

#include "rom/rom_image.hpp"
#include "workspace/load_faults.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Lists every palette of the 32 palette groups in the catalogue of the tileset its group
// belongs to, by group and then by index. A group's size is the distance to the next group's
// palettes (group 31 ends where the palette data ends); a size of zero or less gives none.
// The catalogues must be empty.
LoadFault build_palette_catalogues(const rom::RomImage& image, Workspace& workspace);

}  // namespace tessaloon::workspace
