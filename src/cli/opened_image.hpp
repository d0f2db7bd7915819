#pragma once

#include <filesystem>
#include <memory>

#include "workspace/editor_state.hpp"

namespace tessaloon::cli {

// An image opened as the editor's Open opens it, or the exit status of a refusal that has
// already been reported.
struct OpenedImage {
    std::unique_ptr<workspace::EditorState> state;
    int status = 0;
};

OpenedImage open_image(const std::filesystem::path& path);

}  // namespace tessaloon::cli
