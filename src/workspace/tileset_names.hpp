#pragma once

#include <array>
#include <string_view>

#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// The names the tileset list shows, in tileset order.
inline constexpr std::array<std::string_view, kTilesetCount> kTilesetNames = {
    "0 - Underworld", "1 - Brimholt",   "2 - Kestrey",   "3 - Vollmark", "4 - Harrowdene",
    "5 - Lumivell",   "6 - Outdoors",   "7 - Solrane",   "8 - Desert",   "9 - Quorath",
    "10 - Indoors 1", "11 - Indoors 2", "12 - Stores 1", "13 - Caves 1", "14 - Indoors 3",
    "15 - Stores 2",  "16 - Indoors 4", "17 - Frostel",  "18 - Zerith",  "19 - Caves 2",
};

}  // namespace tessaloon::workspace
