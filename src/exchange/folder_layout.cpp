/*
 * Formats the folder and palette file names that export and import both build from numbers,
 * padding to two digits at least: tileset 6 gives tileset-06, group 6 with index 1 gives
 * palette-06-1.
 */
#include "exchange/folder_layout.hpp"

#include <cstdio>

namespace tessaloon::exchange {

std::string tileset_folder_name(workspace::TilesetNumber t) {
    char name[16];
    std::snprintf(name, sizeof name, "tileset-%02d", t.value);
    return name;
}

std::string palette_file_stem(const workspace::PaletteCatalogueEntry& entry) {
    char name[32];
    std::snprintf(name, sizeof name, "palette-%02d-%d", entry.group, entry.index);
    return name;
}

std::string palette_file_name(const workspace::PaletteCatalogueEntry& entry) {
    return palette_file_stem(entry) + ".gpl";
}

}  // namespace tessaloon::exchange
