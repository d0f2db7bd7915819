/*
 * Reduces RGBA bytes to palette-depth pixels, and checks that a picture's size divides into whole
 * blocks.
 */
#include "scene/block_picture.hpp"

namespace tessaloon::scene {

namespace {

constexpr int kRgbaChannels = 4;
constexpr int kDroppedBits = 3;

}  // namespace

BlockPicture picture_from_rgba(int width, int height, std::span<const std::uint8_t> rgba) {
    BlockPicture picture{width, height, {}};
    picture.pixels.reserve(rgba.size() / kRgbaChannels);
    // Trailing bytes that do not fill a pixel are ignored, and the width and height are not
    // compared with the pixel count.
    for (std::size_t at = 0; at + kRgbaChannels <= rgba.size(); at += kRgbaChannels) {
        const workspace::ColourComponents components{rgba[at] >> kDroppedBits, rgba[at + 1] >> kDroppedBits,
                                                     rgba[at + 2] >> kDroppedBits};
        picture.pixels.push_back({workspace::to_bgr555(components), rgba[at + 3] == 0});
    }
    return picture;
}

Status<> block_picture_problem(const BlockPicture& picture) {
    // The sides are tested for being positive as well, since 0 leaves no remainder and would pass
    // as whole blocks.
    if (picture.width > 0 && picture.height > 0 && picture.width % kBlockSide == 0 && picture.height % kBlockSide == 0)
        return {};
    return fail("is " + std::to_string(picture.width) + " × " + std::to_string(picture.height) +
                " pixels; a picture of blocks is a whole number of 32 × 32 blocks across and down");
}

}  // namespace tessaloon::scene
