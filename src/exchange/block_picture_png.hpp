#pragma once

#include <filesystem>

#include "exchange/read_result.hpp"
#include "scene/block_picture.hpp"

namespace tessaloon::exchange {

// A PNG (indexed, grey, RGB or RGBA) read whole as a picture of blocks for a picture import: each
// pixel's colour, and whether it is fully transparent. The problem names no file.
Result<scene::BlockPicture> decode_block_picture(std::span<const std::uint8_t> file);

// The same from a file; a file that cannot be read is a problem too ("cannot be read: ...").
Result<scene::BlockPicture> read_block_picture(const std::filesystem::path& path);

}  // namespace tessaloon::exchange
