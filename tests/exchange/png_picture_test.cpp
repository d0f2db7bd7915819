#include "exchange/png_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tessaloon::exchange {
namespace {

// A picture of `colours` different colours in runs of three pixels, the colours spread over
// all three channels.
std::vector<std::uint32_t> picture_of(int colours, PictureSize size) {
    std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height));
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        const auto k = std::uint32_t((p / 3) % std::size_t(colours));
        pixels[p] = (k * 0x9E3779u) & 0xFFFFFFu;
    }
    return pixels;
}

// Every pixel decodes to the colour it was given, from an indexed file when the picture has
// 256 colours or fewer, from an RGB one otherwise.
TEST(PicturePngTest, KeepsEveryPixelsColourIndexedWhenAPaletteHoldsThem) {
    const struct {
        int colours;
        bool indexed;
    } cases[] = {{1, true}, {97, true}, {256, true}, {257, false}};
    constexpr PictureSize kSize{131, 67};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours");
        const std::vector<std::uint32_t> pixels = picture_of(c.colours, kSize);
        const auto decoded = decode_png(encode_picture_png(kSize, pixels), kSize);
        ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
        ASSERT_EQ(decoded.value().indexed, c.indexed);
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            const std::uint8_t* rgba =
                c.indexed ? decoded.value().palette.data() + std::size_t(decoded.value().indices[p]) * kRgbaChannels
                          : decoded.value().rgba.data() + p * kRgbaChannels;
            const std::uint32_t colour = std::uint32_t(rgba[0]) << 16 | std::uint32_t(rgba[1]) << 8 | rgba[2];
            ASSERT_EQ(colour, pixels[p]) << "pixel " << p;
            ASSERT_EQ(rgba[3], 0xFF) << "pixel " << p;
        }
    }
}

}  // namespace
}  // namespace tessaloon::exchange
