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
Result<std::vector<std::uint8_t>> colours_of_indices(const DecodedPicture& picture) {
    const std::size_t entries = picture.palette.size() / kRgbaChannels;
    std::vector<std::uint8_t> rgba(picture.indices.size() * kRgbaChannels);
    for (std::size_t at = 0; at < picture.indices.size(); ++at) {
        const std::size_t index = picture.indices[at];
        if (index >= entries) {
            const std::size_t width = std::size_t(picture.size.width);
            return fail("pixel (" + std::to_string(at % width) + ", " + std::to_string(at / width) +
                        ") has colour index " + std::to_string(index) + ", beyond the " + std::to_string(entries) +
                        " colours of the file's palette");
        }
        std::copy_n(picture.palette.begin() + std::ptrdiff_t(index * kRgbaChannels), kRgbaChannels,
                    rgba.begin() + std::ptrdiff_t(at * kRgbaChannels));
    }
    return rgba;
}

}  // namespace

Result<scene::BlockPicture> decode_block_picture(std::span<const std::uint8_t> file) {
    const Result<DecodedPicture> decoded = decode_png(file, kLargestBlockPicture);
    if (!decoded) return Failure{decoded.error()};
    const DecodedPicture& picture = *decoded;
    if (!picture.indexed) return scene::picture_from_rgba(picture.size.width, picture.size.height, picture.rgba);
    const Result<std::vector<std::uint8_t>> rgba = colours_of_indices(picture);
    if (!rgba) return Failure{rgba.error()};
    return scene::picture_from_rgba(picture.size.width, picture.size.height, *rgba);
}

Result<scene::BlockPicture> read_block_picture(const std::filesystem::path& path) {
    // A picture of blocks is read with the limits of a tile sheet, the other PNG an import reads.
    const Result<std::vector<std::uint8_t>> file = read_exchange_file(path, ExchangeFile::tile_sheet);
    if (!file) return Failure{file.error()};
    return decode_block_picture(*file);
}

}  // namespace tessaloon::exchange
