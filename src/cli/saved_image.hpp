#pragma once

#include <filesystem>
#include <string_view>

#include "workspace/editor_state.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::cli {

// Saves the image to `out` (- for standard output) through the editor's save and prints its
// report, or reports why it could not be saved (OUT is then as it was). Returns the exit status.
int save_image_and_report(workspace::EditorState& state, const std::filesystem::path& out,
                          const workspace::SaveOptions& options = {});

// The option that lets a save overwrite foreign bytes in the relocation area, and the one that
// keeps backups of a replaced OUT, as the commands that save take them.
inline constexpr std::string_view kOverwriteForeignOption = "--overwrite-foreign";
inline constexpr std::string_view kBackupsOption = "--backups";

}  // namespace tessaloon::cli
