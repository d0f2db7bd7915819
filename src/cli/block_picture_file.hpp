#pragma once

#include <filesystem>
#include <optional>

#include "scene/block_picture.hpp"

namespace tessaloon::cli {

struct PictureRead {
    std::optional<scene::BlockPicture> picture;
    int status = 0;  // the exit status when there is none, already reported
};

// The PNG (indexed, RGB or RGBA) as a picture of blocks.
PictureRead read_block_picture(const std::filesystem::path& path);

}  // namespace tessaloon::cli
