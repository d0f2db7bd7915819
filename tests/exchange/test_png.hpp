#pragma once

#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tessaloon::exchange {

// PNG files the exporters never write, made straight with the PNG library: any colour type
// and bit depth (rows packed as the format packs them), with a palette of 0xRRGGBB colours
// whose first `transparent` entries are see-through, or for RGB files one see-through colour.
inline std::vector<std::uint8_t> png_file(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                          std::uint8_t colour_type, const std::vector<std::uint8_t>& rows,
                                          const std::vector<std::uint32_t>& palette = {}, std::uint32_t transparent = 0,
                                          std::optional<std::uint32_t> transparent_colour = std::nullopt) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = bit_depth;
    header.color_type = colour_type;
    spng_set_ihdr(context, &header);
    if (!palette.empty()) {
        spng_plte plte{};
        plte.n_entries = std::uint32_t(palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i)
            plte.entries[i] = {std::uint8_t(palette[i] >> 16), std::uint8_t(palette[i] >> 8), std::uint8_t(palette[i]),
                               0xFF};
        spng_set_plte(context, &plte);
    }
    if (transparent > 0 || transparent_colour) {
        spng_trns trns{};
        trns.n_type3_entries = transparent;
        if (transparent_colour) {
            trns.red = std::uint16_t(*transparent_colour >> 16 & 0xFF);
            trns.green = std::uint16_t(*transparent_colour >> 8 & 0xFF);
            trns.blue = std::uint16_t(*transparent_colour & 0xFF);
        }
        spng_set_trns(context, &trns);
    }
    std::vector<std::uint8_t> file;
    if (spng_encode_image(context, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        std::size_t length = 0;
        int error = 0;
        auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &length, &error));
        if (buffer != nullptr) file.assign(buffer, buffer + length);
        std::free(buffer);
    }
    spng_ctx_free(context);
    return file;
}

// A palette of `entries` dark greys, entry i being (i, i, i).
inline std::vector<std::uint32_t> dark_greys(std::uint32_t entries) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < entries; ++i) palette.push_back(i << 16 | i << 8 | i);
    return palette;
}

inline std::vector<std::uint8_t> test_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                          std::uint8_t colour_type, const std::vector<std::uint8_t>& rows,
                                          std::uint32_t palette_entries = 0) {
    return png_file(width, height, bit_depth, colour_type, rows, dark_greys(palette_entries));
}

// The same file with another width and height in its header (and the header's checksum made
// to match), for sizes no encoder writes: the reader must refuse them from the header alone.
inline std::vector<std::uint8_t> with_header_size(std::vector<std::uint8_t> file, std::uint32_t width,
                                                  std::uint32_t height) {
    constexpr std::size_t kIhdrType = 12;  // after the 8-byte signature and the chunk's length
    constexpr std::size_t kIhdrData = kIhdrType + 4;
    constexpr std::size_t kIhdrLength = 13;
    const auto put32 = [&file](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
    };
    put32(kIhdrData, width);
    put32(kIhdrData + 4, height);
    put32(kIhdrData + kIhdrLength,
          std::uint32_t(crc32(0, file.data() + kIhdrType, static_cast<uInt>(4 + kIhdrLength))));
    return file;
}

// Indexed rows of 8 bits from one index a pixel, with `palette` as the PNG's palette.
inline std::vector<std::uint8_t> indexed_png_with_palette(std::uint32_t width, std::uint32_t height,
                                                          const std::vector<std::uint8_t>& indices,
                                                          const std::vector<std::uint32_t>& palette,
                                                          std::uint32_t transparent = 0) {
    return png_file(width, height, 8, SPNG_COLOR_TYPE_INDEXED, indices, palette, transparent);
}

// 8-bit indexed rows from one index a pixel.
inline std::vector<std::uint8_t> indexed_png(std::uint32_t width, std::uint32_t height,
                                             const std::vector<std::uint8_t>& indices) {
    return test_png(width, height, 8, SPNG_COLOR_TYPE_INDEXED, indices, 256);
}

// RGBA rows from 0xRRGGBBAA pixels.
inline std::vector<std::uint8_t> rgba_png(std::uint32_t width, std::uint32_t height,
                                          const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> rows;
    for (const std::uint32_t p : pixels) {
        rows.push_back(std::uint8_t(p >> 24));
        rows.push_back(std::uint8_t(p >> 16));
        rows.push_back(std::uint8_t(p >> 8));
        rows.push_back(std::uint8_t(p));
    }
    return test_png(width, height, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, rows);
}

// Every pixel of a PNG as 0xRRGGBBAA, with its transparency applied.
inline std::vector<std::uint32_t> decoded_rgba(const std::vector<std::uint8_t>& file) {
    spng_ctx* context = spng_ctx_new(0);
    spng_set_png_buffer(context, file.data(), file.size());
    std::size_t length = 0;
    std::vector<std::uint8_t> bytes;
    if (spng_decoded_image_size(context, SPNG_FMT_RGBA8, &length) == 0) {
        bytes.resize(length);
        if (spng_decode_image(context, bytes.data(), length, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) bytes.clear();
    }
    spng_ctx_free(context);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        pixels.push_back(std::uint32_t(bytes[i]) << 24 | std::uint32_t(bytes[i + 1]) << 16 |
                         std::uint32_t(bytes[i + 2]) << 8 | bytes[i + 3]);
    return pixels;
}

}  // namespace tessaloon::exchange
