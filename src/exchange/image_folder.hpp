#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_report.hpp"
#include "exchange/read_result.hpp"
#include "exchange/tile_sheet.hpp"
#include "io/file_group.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"

namespace tessaloon::exchange {

// An image folder, for scripts and version control:
//   manifest.json                 format, version, the image, whether pictures were written,
//                                 and each tileset's files and sheet layout
//   tileset-TT/tiles.png          tile sheet of tiles 0..895 (tile_sheet.hpp)
//   tileset-TT/arrangements.json  the arrangements a save writes (arrangements_json.hpp)
//   tileset-TT/arrangements.png   a picture of them, for looking at only; left out on request
//   tileset-TT/palette-GG-I.gpl   one GIMP palette per palette entry of the tileset

struct FolderExportOptions {
    // The palette entry (position in each tileset's palette list) and subpalette the tile sheets
    // are drawn with; a tileset with fewer entries uses its first.
    int palette_entry = 0;
    int subpalette = 0;
    // The length of the image file as it was read, for the manifest.
    std::uintmax_t image_file_bytes = 0;
    SheetColumns columns = kDefaultSheetColumns;
    // Whether arrangements.png is written. Without it an arrangements.png left by an earlier
    // export is removed, so that no picture of other arrangements stays beside the file.
    bool pictures = true;
};

// What an export wrote. One that failed names the file that could not be written, or the
// folder, as its error's place: error().text() is "FILE: reason".
struct ExportedFolder {
    int files_written = 0;
};

// Writes the folder, creating it when needed, all or nothing: every file goes into a temporary
// first, and only once all are written are they renamed over the files of the same names, the
// manifest last (io::FileGroup). An export that fails leaves the files as they were and
// removes the folders it created. The folder itself is never replaced. Changes nothing in the
// state.
Result<ExportedFolder> export_image_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                           const FolderExportOptions& options);
// The same through the given group, for tests that make its writes fail.
Result<ExportedFolder> export_image_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                           const FolderExportOptions& options, io::FileGroup& group);

// Writes the files of the given tilesets again, all or nothing as export_image_folder does,
// and leaves the manifest and the files of the other tilesets as they are: for a folder that
// export_image_folder wrote with the same options, whose manifest still describes them.
Result<ExportedFolder> export_folder_tilesets(const workspace::EditorState& state, const std::filesystem::path& folder,
                                              const FolderExportOptions& options,
                                              std::span<const workspace::TilesetNumber> tilesets);

struct FolderImportResult {
    // Every file refused, with the place and the reason; when there is one, nothing was applied.
    std::vector<Refusal> refusals;
    std::array<TilesetChanges, workspace::kTilesetCount> changes{};
    bool imported() const { return refusals.empty(); }
};

// Reads every file of the folder the manifest lists before it changes anything; a file that is
// missing leaves its part as it is, and a sheet of either layout is read, told by its size.
// Then applies what differs as the window's edits would, as one action that one Undo takes
// back: a tileset whose tiles or arrangements are unchanged keeps its modified flags.
FolderImportResult import_image_folder(workspace::EditorState& state, const std::filesystem::path& folder);

// One file of a tileset's folder: tiles.png, arrangements.json or one of its palette files.
struct TilesetFile {
    workspace::TilesetNumber tileset;
    std::string name;
};

// Reads the manifest and that one file, with the checks import_image_folder makes, and applies
// what differs as one action that the Undo item calls `action_name`. A file that is missing
// changes nothing and is no refusal.
FolderImportResult import_tileset_file(workspace::EditorState& state, const std::filesystem::path& folder,
                                       const TilesetFile& file, std::string_view action_name);

}  // namespace tessaloon::exchange
