#include "exchange/block_picture_png.hpp"

#include "exchange/exchange_files.hpp"
#include "exchange/png_picture.hpp"

namespace tessaloon::exchange {

namespace {

// Far more blocks than a tileset has arrangements, and small enough to decode in memory.
constexpr PictureSize kLargestBlockPicture{4096, 4096};

}  // namespace

ReadResult<scene::BlockPicture> decode_block_picture(std::span<const std::uint8_t> file) {
    using Result = ReadResult<scene::BlockPicture>;
    const ReadResult<DecodedPicture> decoded = decode_png(file, kLargestBlockPicture);
    if (!decoded.read()) return Result::refused(decoded.problem);
    const DecodedPicture& picture = decoded.value;
    if (picture.indexed)
        return Result::refused("is an indexed PNG; a picture of blocks is read from an RGB or RGBA PNG, so save it as one");
    return {scene::picture_from_rgba(picture.size.width, picture.size.height, picture.rgba), {}};
}

ReadResult<scene::BlockPicture> read_block_picture(const std::filesystem::path& path) {
    using Result = ReadResult<scene::BlockPicture>;
    // A picture of blocks is read with the limits of a tile sheet, the other PNG an import reads.
    const FileRead file = read_exchange_file(path, ExchangeFile::tile_sheet);
    switch (file.state) {
    case FileState::read: return decode_block_picture(file.bytes);
    case FileState::missing: return Result::refused("does not exist");
    case FileState::refused: return Result::refused(file.problem);
    }
    return Result::refused(file.problem);
}

}  // namespace tessaloon::exchange
