#pragma once

#include <filesystem>
#include <string_view>

#include "cli/command_line.hpp"
#include "cli/option.hpp"
#include "io/backups.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::cli {

// Saves the image to `out` (- for standard output) through the editor's save and prints its
// report, or reports why it could not be saved (OUT is then as it was). Returns the exit status.
int save_image_and_report(workspace::EditorState& state, const std::filesystem::path& out,
                          const workspace::SaveOptions& options = {});

// The options of the commands that save an image over OUT.
inline constexpr Option kOverwriteForeignOption =
    switch_option("--overwrite-foreign",
                  "save even over bytes of the relocation area that no table of the\n"
                  "image points to (another tool's data, or streams of an older save)");
inline constexpr Option kBackupsOption = number_option("--backups", "N", io::kMostBackups,
                                                       "keep the last N versions of a replaced OUT in\n"
                                                       "OUT.backups/ beside it (default 0: none)");

// The save's options as the command line gives them.
workspace::SaveOptions save_options(const CommandLine& line,
                                    workspace::StreamCompression compression = workspace::StreamCompression::greedy);

}  // namespace tessaloon::cli
