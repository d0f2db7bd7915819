#pragma once

#include <filesystem>

#include "shell/dialogs.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::shell {

// The box after a failed open: "rb", "Bad compressed data", ...; where the file itself could
// not be read, its path and the system's reason follow on their own lines.
Message open_failure(const workspace::OpenResult& result, const std::filesystem::path& path);

// "Saved" with the stored range after a save, otherwise what failed, with the same detail.
Message save_report(const workspace::SaveResult& result, const std::filesystem::path& path);

// An Open Recent entry whose file has gone; the entry has been taken off the list.
Message recent_file_gone(const std::filesystem::path& path);

Message nothing_to_undo();
Message about_box();

}  // namespace tessaloon::shell
