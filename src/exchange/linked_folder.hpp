#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/image_folder.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"

namespace tessaloon::exchange {

// An image folder linked to the open image (File → Link Art Folder…): the image is exported
// there, each file of it that another program changes is imported alone, and the editor's own
// edits are written back, tileset by tileset.

// The file of the layout that a path inside the folder names ("tileset-06/tiles.png"):
// a tileset's tile sheet, arrangements or one of its palette files. Nothing for any other
// path: the manifest, the arrangements picture, a temporary or backup file another program
// leaves beside the one it saves, a palette file of an entry the tileset does not have.
std::optional<TilesetFile> linked_file(const workspace::Workspace& workspace, const std::filesystem::path& relative);

// The files of the layout that tileset t has in the folder, its palettes first, so that a
// sheet imported after them is read against the colours they bring.
std::vector<TilesetFile> linked_files(const workspace::Workspace& workspace, workspace::TilesetNumber t);

// "tileset-06/tiles.png"
std::string linked_file_path(const TilesetFile& file);

// Imports the one file as one action, which the Undo item calls "Import tileset-06/tiles.png".
// A file that is refused changes nothing; one that is missing, or that holds what the image
// holds, leaves the history as it was.
FolderImportResult import_linked_file(workspace::EditorState& state, const std::filesystem::path& folder,
                                      const TilesetFile& file);

// "Imported tileset-06/tiles.png: read by colour, 12 tiles changed", or the refusal:
// "tileset-06/tiles.png: pixel (37, 201) ...".
std::string linked_import_text(const TilesetFile& file, const FolderImportResult& result);

// A digest of everything a tileset's files are made from: its tiles, arrangements and property
// bytes, and the colours of its palette entries (which other tilesets may share). Two states
// with equal digests write the same files.
using TilesetDigests = std::array<std::size_t, workspace::kTilesetCount>;
TilesetDigests tileset_digests(const workspace::EditorState& state);

// The tilesets whose files an edit changed since `before` was taken.
std::vector<workspace::TilesetNumber> changed_tilesets(const TilesetDigests& before, const TilesetDigests& after);

}  // namespace tessaloon::exchange
