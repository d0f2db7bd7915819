#pragma once

#include <filesystem>

#include "workspace/editor_state.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::cli {

// Saves the image to `out` (- for standard output) through the editor's save and prints its
// report, or reports why it could not be saved (OUT is then as it was). Returns the exit status.
int save_image_and_report(workspace::EditorState& state, const std::filesystem::path& out,
                          workspace::StreamCompression compression = workspace::StreamCompression::greedy);

}  // namespace tessaloon::cli
