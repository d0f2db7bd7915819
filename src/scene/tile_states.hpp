#pragma once

#include <string>

#include "scene/tile_usage.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::scene {

// Unused: no stored arrangement cell names the unit. Free: unused, and both halves hold
// colour 0 only; free slots are all an import may write.
bool free_slot(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t, TileUnit unit);

struct UsageTally {
    int used = 0;
    int unused = 0;  // free ones among them
    int free = 0;
};

UsageTally tally_usage(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t);

// What the status bar adds for a tile: "used by 3 arrangements (12, 40, 41)", at most five
// numbers and then "…", or "unused", or "free".
std::string usage_text(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t,
                       TileUnit unit);

}  // namespace tessaloon::scene
