#pragma once

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tessaloon::exchange {

// PNG files the exporters never write, made straight with the PNG library: indexed files of
// any bit depth (rows packed as the format packs them), and RGBA files.
inline std::vector<std::uint8_t> test_png(std::uint32_t width, std::uint32_t height, std::uint8_t bit_depth,
                                          std::uint8_t colour_type, const std::vector<std::uint8_t>& rows,
                                          std::uint32_t palette_entries = 0) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = bit_depth;
    header.color_type = colour_type;
    spng_set_ihdr(context, &header);
    if (palette_entries > 0) {
        spng_plte palette{};
        palette.n_entries = palette_entries;
        for (std::uint32_t i = 0; i < palette_entries; ++i)
            palette.entries[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0xFF};
        spng_set_plte(context, &palette);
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
