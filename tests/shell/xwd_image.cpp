/*
 * Reads an X window dump into rows of 0x00RRGGBB pixels. The whole file is loaded first, then its
 * header is decoded and checked, and only then is each pixel put together in the dump's own byte
 * order and split into channels by the header's colour masks. A dump that is too short or of
 * another format gives no image and a message in `error`, which is left untouched on success.
 */
#include "xwd_image.hpp"

#include <array>
#include <bit>
#include <fstream>
#include <iterator>

namespace tessaloon::testing {

namespace {

// The dump's header: 25 big-endian 32-bit fields, then the window name.
enum HeaderField {
    // The values are word indexes, not byte offsets: field i starts at byte 4 × i.
    kHeaderSize = 0,
    kPixmapFormat = 2,
    kPixmapWidth = 4,
    kPixmapHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColourCount = 19,
    kHeaderFieldCount = 25,
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kLeastSignificantByteFirst = 0;
constexpr std::size_t kColourEntrySize = 12;

std::uint32_t big_endian_word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The caller makes sure that four bytes exist from `at`. Each byte is widened before the
    // shift, since shifting a promoted int by 24 could reach its sign bit.
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           std::uint32_t(bytes[at + 3]);
}

// The 8-bit channel that `mask` selects from a pixel value.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
    // An empty mask has 32 trailing zeros, and a 32-bit value must not be shifted that far.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t raw = (value & mask) >> shift;
    // Wider channels lose their low bits and narrower ones are filled with zeros: ten bits of 1023
    // become 255, but five bits of 31 become 248.
    return bits >= 8 ? raw >> (bits - 8) : raw << (8 - bits);
}

}  // namespace

std::optional<XwdImage> read_xwd(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives no bytes and ends here as well.
    if (bytes.size() < kHeaderFieldCount * 4) {
        error = "the dump is shorter than its header";
        return std::nullopt;
    }
    std::array<std::uint32_t, kHeaderFieldCount> header{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        header[i] = big_endian_word(bytes, 4 * i);
    }
    const std::uint32_t bits_per_pixel = header[kBitsPerPixel];
    if (header[kPixmapFormat] != kZPixmap || (bits_per_pixel != 24 && bits_per_pixel != 32)) {
        error = "only true-colour ZPixmap dumps of 24 or 32 bits per pixel are read";
        return std::nullopt;
    }
    XwdImage image;
    image.width = static_cast<int>(header[kPixmapWidth]);
    image.height = static_cast<int>(header[kPixmapHeight]);
    // The pixels follow the header, whose stated size includes the window name, and the colour
    // table, which is skipped.
    const std::size_t data = header[kHeaderSize] + header[kColourCount] * kColourEntrySize;
    const std::size_t line = header[kBytesPerLine];
    if (data + line * std::size_t(image.height) > bytes.size()) {
        error = "the dump ends before its last row";
        return std::nullopt;
    }
    const std::size_t bytes_per_pixel = bits_per_pixel / 8;
    const bool lsb_first = header[kByteOrder] == kLeastSignificantByteFirst;
    image.pixels.reserve(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows are stepped by the stated line length, as they may be padded beyond their last
            // pixel.
            const std::size_t at = data + std::size_t(y) * line + std::size_t(x) * bytes_per_pixel;
            std::uint32_t value = 0;
            for (std::size_t b = 0; b < bytes_per_pixel; ++b) {
                const std::uint32_t byte = bytes[at + b];
                // The bytes 11 22 33 (hex) give 0x332211 with the least significant byte first,
                // and 0x112233 otherwise.
                value |= lsb_first ? byte << (8 * b) : byte << (8 * (bytes_per_pixel - 1 - b));
            }
            image.pixels.push_back(channel(value, header[kRedMask]) << 16 | channel(value, header[kGreenMask]) << 8 |
                                   channel(value, header[kBlueMask]));
        }
    }
    return image;
}

}  // namespace tessaloon::testing
