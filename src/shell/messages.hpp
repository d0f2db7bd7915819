#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "shell/dialogs.hpp"
#include "workspace/ids.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::shell {

// The box after a failed open: "rb", "Bad compressed data", ...; where the file itself could
// not be read, its path and the system's reason follow on their own lines.
Message open_failure(const workspace::OpenResult& result, const std::filesystem::path& path);

// "Saved" with the stored range after a save, otherwise what failed, with the same detail.
Message save_report(const workspace::SaveResult& result, const std::filesystem::path& path);

// Whether a save's report needs the user's attention, in a box: it failed, or the streams were
// stored otherwise than usual (compressed to their smallest, or written back in place, because
// they did not fit), it overwrote foreign bytes, or no backup could be kept.
bool save_needs_a_box(const workspace::SaveResult& result);
// Whether a save, or a patch or emulator run of the image as saved, may overwrite bytes of the
// relocation area that the image's tables do not reach: "The save would overwrite 4,096 bytes
// at 3B0000–3B0FFF that ... Save anyway?", with Cancel and a button that names what goes ahead:
// "Save", "Export Patch", "Run".
Question overwrite_foreign_question(const workspace::ForeignBytes& foreign, const QString& go_ahead = "Save");
// The status bar's line after a save to the open file: "Saved cave.smc: stored from 3A0200 to
// 3A7D15; 41 % of the relocation area".
QString saved_status(const workspace::SaveResult& result, const std::filesystem::path& path);

// File → Restore Backup… for an image that has none in its folder.
Message no_backups(const std::filesystem::path& image, const std::filesystem::path& folder);

// An Open Recent entry whose file has gone; the entry has been taken off the list.
Message recent_file_gone(const std::filesystem::path& path);

// "Undo Paint", "Redo Colour": the Undo or Redo item named after the action it will act on,
// from the names the history gives them; the verb alone when there is nothing.
QString history_item_text(const QString& verb, std::optional<std::string_view> next);

// Why Paste put nothing into a tile or an arrangement.
Message nothing_to_paste();
Message no_arrangement_to_paste();
Message paste_refused_size(int width, int height);
Message paste_refused_colour(workspace::CellPosition pixel, int subpalette);
// The status bar's note that a pasted block ran past the sheet's edge.
QString paste_clipped_status();
Message about_box();

}  // namespace tessaloon::shell
