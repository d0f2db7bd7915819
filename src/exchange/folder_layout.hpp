#pragma once

#include <string>
#include <string_view>

#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// The fixed names of an image folder. An import finds every file by these names, never by a
// name the manifest gives, so a changed manifest cannot make it read outside the folder.
inline constexpr std::string_view kManifestName = "manifest.json";
inline constexpr std::string_view kTileSheetName = "tiles.png";
inline constexpr std::string_view kArrangementsName = "arrangements.json";
inline constexpr std::string_view kArrangementsPictureName = "arrangements.png";

inline constexpr std::string_view kFolderFormatName = "tessaloon-tiles image folder";
// Version 2 added each sheet's "columns" and the folder's "pictures"; a version 1 manifest's
// sheets are 16 tiles across.
inline constexpr int kFirstFolderFormatVersion = 1;
inline constexpr int kFolderFormatVersion = 2;

// "tileset-06"
std::string tileset_folder_name(workspace::TilesetNumber t);
// "palette-06-1.gpl": group and index as the palette list shows them.
std::string palette_file_name(const workspace::PaletteCatalogueEntry& entry);
// The same without its suffix: "palette-06-1".
std::string palette_file_stem(const workspace::PaletteCatalogueEntry& entry);

}  // namespace tessaloon::exchange
