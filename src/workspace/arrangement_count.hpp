#pragma once

#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// The highest-numbered arrangement with a non-zero tilemap entry, plus 1; 0 when every entry
// is zero. Saving stores this many arrangements and property list words. Property bytes play
// no part in it.
int arrangement_count(const Tileset& tileset);

}  // namespace tessaloon::workspace
