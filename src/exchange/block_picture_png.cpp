#include "exchange/block_picture_png.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/exchange_files.hpp"
#include "exchange/png_picture.hpp"

namespace tessaloon::exchange {

namespace {

// Far more blocks than a tileset has arrangements, and small enough to decode in memory.
constexpr PictureSize kLargestBlockPicture{4096, 4096};

// An indexed picture's pixels in the colours its palette gives them, or why it has none: a pixel
// whose index lies past the end of the palette.
ReadResult<std::vector<std::uint8_t>> colours_of_indices(const DecodedPicture& picture) {
    using Result = ReadResult<std::vector<std::uint8_t>>;
    const std::size_t entries = picture.palette.size() / kRgbaChannels;
    Result result;
    result.value.resize(picture.indices.size() * kRgbaChannels);
    for (std::size_t at = 0; at < picture.indices.size(); ++at) {
        const std::size_t index = picture.indices[at];
        if (index >= entries) {
            const std::size_t width = std::size_t(picture.size.width);
            return Result::refused("pixel (" + std::to_string(at % width) + ", " + std::to_string(at / width) +
                                   ") has colour index " + std::to_string(index) + ", beyond the " +
                                   std::to_string(entries) + " colours of the file's palette");
        }
        std::copy_n(picture.palette.begin() + std::ptrdiff_t(index * kRgbaChannels), kRgbaChannels,
                    result.value.begin() + std::ptrdiff_t(at * kRgbaChannels));
    }
    return result;
}

}  // namespace

ReadResult<scene::BlockPicture> decode_block_picture(std::span<const std::uint8_t> file) {
    using Result = ReadResult<scene::BlockPicture>;
    const ReadResult<DecodedPicture> decoded = decode_png(file, kLargestBlockPicture);
    if (!decoded.read()) return Result::refused(decoded.problem);
    const DecodedPicture& picture = decoded.value;
    if (!picture.indexed) return {scene::picture_from_rgba(picture.size.width, picture.size.height, picture.rgba), {}};
    const ReadResult<std::vector<std::uint8_t>> rgba = colours_of_indices(picture);
    if (!rgba.read()) return Result::refused(rgba.problem);
    return {scene::picture_from_rgba(picture.size.width, picture.size.height, rgba.value), {}};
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
