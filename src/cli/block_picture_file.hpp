#pragma once

#include <filesystem>
#include <optional>

#include "scene/block_picture.hpp"

namespace tessaloon::cli {

struct PictureRead {
    std::optional<scene::BlockPicture> picture;
    int status = 0;  // the exit status when there is none, already reported
};

// The PNG as a picture of blocks; a file that cannot be read or is refused is
// reported.
PictureRead read_block_picture(const std::filesystem::path& path);

}  // namespace tessaloon::cli
