#pragma once

#include <QString>

#include "scene/tile_usage.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile_block.hpp"

namespace tessaloon::shell {

// How many arrangements of tileset t use a tile of the block, each arrangement counted once,
// whichever layer's half of a tile the block holds.
int arrangements_using_block(const scene::TileUsage& usage, workspace::TilesetNumber t, workspace::TileBlock block);

// The status bar's warning after an edit of the block's tiles: arrangements that use them are
// not rewritten, so they now show the changed tiles. Empty when no arrangement uses them.
QString changed_tiles_warning(const scene::TileUsage& usage, workspace::TilesetNumber t, workspace::TileBlock block);

}  // namespace tessaloon::shell
