/*
 * Turns pixels into PNG bytes in memory and PNG bytes back into pixels, using libspng. Each writer
 * sets up an encoder context, attaches a palette where the format has one, and passes finished
 * rows to a shared step that copies the result out; an empty vector means that writing failed.
 * Reading goes through a decoder context whose header is fetched and checked before memory for the
 * pixels is reserved. Indexed pictures come back as unpacked indices beside their palette, other
 * pictures as RGBA. Contexts are owned by smart pointers, so an early return frees them.
 */
#include "exchange/png_picture.hpp"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace tessaloon::exchange {

namespace {

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

struct BufferFree {
    // libspng hands the finished PNG over to its caller as a malloc block, so it is released with
    // free and not with delete.
    void operator()(void* buffer) const { std::free(buffer); }
};

constexpr int kSheetBitDepth = 4;
// Two pixels share a byte at 4 bits each.
constexpr int kPixelsPerSheetByte = 8 / kSheetBitDepth;
constexpr int kFilterChoice = SPNG_DISABLE_FILTERING;
// Tile sheets are small and kept in repositories: pack them tight. The RGB pictures are large
// and for looking at only: pack them fast.
constexpr int kSheetCompressionLevel = 9;
constexpr int kPictureCompressionLevel = 1;
// Text and other ancillary chunks are skipped, but none may make the reader hold much.
constexpr std::size_t kChunkSizeLimit = std::size_t{1} << 24;
// Bounds what the stored chunks may take together, 32 MiB, where the limit above, 16 MiB, is for a
// single chunk.
constexpr std::size_t kChunkCacheLimit = std::size_t{1} << 25;

// The header, and the palette of an indexed picture, must already be set on the context. `rows`
// has to be exactly the image's size in the header's own format, without filter bytes, or libspng
// reports an error and the result is empty.
std::vector<std::uint8_t> encoded(spng_ctx* context, std::span<const std::uint8_t> rows) {
    if (spng_encode_image(context, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
    std::size_t length = 0;
    int error = 0;
    const std::unique_ptr<void, BufferFree> buffer(spng_get_png_buffer(context, &length, &error));
    if (!buffer || error != 0) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    // Copies the bytes while `buffer` still owns them; the block is freed on return.
    return {bytes, bytes + length};
}

// Gives a context ready for its palette and rows, or null when it could not be created or the
// header was refused, so callers need a single test for both.
Context encoder(PictureSize size, std::uint8_t bit_depth, std::uint8_t colour_type, int compression_level) {
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return context;
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Row filters rarely help pictures of few colours, and trying each on every row took most
    // of an export's time.
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, kFilterChoice);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, compression_level);
    // The fields not set below stay 0, which in a PNG header means deflate compression, the
    // standard filter method and no interlacing.
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(size.width);
    header.height = static_cast<std::uint32_t>(size.height);
    header.bit_depth = bit_depth;
    header.color_type = colour_type;
    // libspng checks the header here, so a width or height of 0 ends as a null context before any
    // row is handed over.
    if (spng_set_ihdr(context.get(), &header) != 0) context.reset();
    return context;
}

// Packs two indices into a byte, each row starting on a new byte as PNG requires. `indices` must
// hold width × height values.
std::vector<std::uint8_t> packed_indices(PictureSize size, std::span<const std::uint8_t> indices) {
    // Rounds up for an odd width: 5 pixels take (5 + 1) / 2 = 3 bytes, and the low half of the
    // third stays 0.
    const std::size_t stride = (std::size_t(size.width) + kPixelsPerSheetByte - 1) / kPixelsPerSheetByte;
    std::vector<std::uint8_t> rows(stride * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Without the mask, a value above 15 would spill into the other pixel of the byte.
            const std::uint8_t index = indices[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] & 0x0F;
            // The left pixel of a pair goes into the high four bits: indices 3 and 10 become 0x3A.
            const int shift = (x % kPixelsPerSheetByte == 0) ? kSheetBitDepth : 0;
            // Combining with OR relies on `rows` starting out as zeros.
            rows[std::size_t(y) * stride + std::size_t(x / kPixelsPerSheetByte)] |=
                static_cast<std::uint8_t>(index << shift);
        }
    }
    return rows;
}

// Indexed rows of 1, 2, 4 or 8 bits per pixel, most significant bits first, to one index a pixel.
std::vector<std::uint8_t> unpacked_indices(PictureSize size, int bit_depth, std::span<const std::uint8_t> rows) {
    // Rounds the row's bits up to whole bytes: 5 pixels of 2 bits are 10 bits, and (10 + 7) / 8
    // gives 2 bytes.
    const std::size_t stride = (std::size_t(size.width) * std::size_t(bit_depth) + 7) / 8;
    const int per_byte = 8 / bit_depth;
    const unsigned mask = (1u << bit_depth) - 1;
    std::vector<std::uint8_t> indices(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::uint8_t byte = rows[std::size_t(y) * stride + std::size_t(x / per_byte)];
            // Counts down from the top of the byte. At 2 bits a pixel, x = 0 shifts by 6, x = 1 by
            // 4 and x = 3 by 0; at 8 bits the shift is 0 for every pixel.
            const int shift = 8 - bit_depth * (x % per_byte + 1);
            indices[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] =
                static_cast<std::uint8_t>((byte >> shift) & mask);
        }
    }
    return indices;
}

std::string png_problem(int error) { return std::string("is not a readable PNG file (") + spng_strerror(error) + ")"; }

std::string size_text(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

// Gives null when no context could be created; header_of turns that into a failure, so callers can
// pass the result straight on.
Context decoder(std::span<const std::uint8_t> file) {
    Context context(spng_ctx_new(0));
    if (!context) return context;
    // The limits have to be in place before the first read from the file, since they apply to
    // chunks as they are met.
    spng_set_chunk_limits(context.get(), kChunkSizeLimit, kChunkCacheLimit);
    // The context reads from the caller's bytes and keeps no copy, so `file` must outlive it.
    spng_set_png_buffer(context.get(), file.data(), file.size());
    return context;
}

std::string header_problem(int error) {
    if (error == SPNG_EWIDTH || error == SPNG_EHEIGHT)
        return "has a width or height of 0 or beyond what a PNG file may have";
    return png_problem(error);
}

// The first read of a file: a stream that is no PNG at all is reported here as well as a bad width
// or height.
Result<spng_ihdr> header_of(const Context& context) {
    if (!context) return fail("could not be read: out of memory");
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(context.get(), &header); error != 0) return fail(header_problem(error));
    return header;
}

// The palette entries as red, green, blue and alpha; entries past the transparency list are
// opaque.
std::vector<std::uint8_t> palette_of(spng_ctx* context) {
    spng_plte plte{};
    // A picture without a palette gives an empty list, not an error.
    if (spng_get_plte(context, &plte) != 0) return {};
    spng_trns trns{};
    // The transparency chunk is optional, so failing to get it just means that no entry is listed.
    const bool has_trns = spng_get_trns(context, &trns) == 0;
    std::vector<std::uint8_t> palette;
    palette.reserve(std::size_t(plte.n_entries) * kRgbaChannels);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
        const spng_plte_entry& entry = plte.entries[i];
        // The list may be shorter than the palette: with 3 entries for 16 colours, entries 0 to 2
        // take their alpha from it and 3 to 15 get 255.
        const bool listed = has_trns && i < trns.n_type3_entries;
        palette.insert(palette.end(),
                       {entry.red, entry.green, entry.blue, listed ? trns.type3_alpha[i] : std::uint8_t{0xFF}});
    }
    return palette;
}

}  // namespace

// `indices` must hold width × height values. An empty result means that the context, the palette
// or the encoding failed.
std::vector<std::uint8_t> encode_indexed_png(PictureSize size, std::span<const std::uint8_t> indices,
                                             std::span<const workspace::DisplayColour, 16> palette) {
    const Context context = encoder(size, kSheetBitDepth, SPNG_COLOR_TYPE_INDEXED, kSheetCompressionLevel);
    if (!context) return {};
    spng_plte colours{};
    colours.n_entries = static_cast<std::uint32_t>(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t rgb = palette[i].value;
        // The casts keep the low byte of each shift, so 0xF8A000 gives 0xF8, 0xA0 and 0x00. The
        // fourth value is not part of a PNG palette, which stores three bytes a colour;
        // transparency is written through the tRNS list below.
        colours.entries[i] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb), 0xFF};
    }
    // Only index 0 is see-through; the indices after the tRNS list stay opaque.
    spng_trns transparency{};
    transparency.n_type3_entries = 1;
    transparency.type3_alpha[0] = 0;
    // The palette goes first because the transparency list refers to its entries.
    if (spng_set_plte(context.get(), &colours) != 0 || spng_set_trns(context.get(), &transparency) != 0) return {};
    return encoded(context.get(), packed_indices(size, indices));
}

// `pixels` must hold width × height values. The top byte of each is dropped, and the rows follow
// each other without padding because a pixel is three whole bytes.
std::vector<std::uint8_t> encode_rgb_png(PictureSize size, std::span<const std::uint32_t> pixels) {
    const Context context = encoder(size, 8, SPNG_COLOR_TYPE_TRUECOLOR, kPictureCompressionLevel);
    if (!context) return {};
    std::vector<std::uint8_t> rows(pixels.size() * 3);
    std::uint8_t* out = rows.data();
    for (const std::uint32_t rgb : pixels) {
        *out++ = static_cast<std::uint8_t>(rgb >> 16);
        *out++ = static_cast<std::uint8_t>(rgb >> 8);
        *out++ = static_cast<std::uint8_t>(rgb);
    }
    return encoded(context.get(), rows);
}

namespace {

constexpr int kMostPaletteColours = 256;

// The palette's colours found so far, by open addressing: a slot holds 0 or a colour with
// bit 24 set, beside its index.
class ColourIndex {
public:
    // The colour's index, given the next one when it is new; none when the palette is full.
    std::optional<std::uint8_t> index_of(std::uint32_t colour) {
        // The extra bit tells black, whose value is 0, from an empty slot. It works as long as
        // colours stay within 24 bits, which index_colours ensures by masking.
        const std::uint32_t key = colour | kTaken;
        // The top 10 bits of the wrapped 32-bit product choose the first slot, 0 to 1023; colour 1
        // starts at slot 632. A slot taken by another colour moves the search on by one, wrapping
        // at the end. At most 256 of the 1024 slots are ever filled, so the search reaches either
        // the colour or an empty slot.
        for (std::size_t slot = (colour * 0x9E3779B1u) >> (32 - kSlotBits);; slot = (slot + 1) & (kSlots - 1)) {
            if (keys_[slot] == key) return indices_[slot];
            if (keys_[slot] != 0) continue;
            // Tested after the search has found an empty slot, so a full palette still answers for
            // colours it already holds and refuses just the 257th.
            if (count_ == kMostPaletteColours) return std::nullopt;
            keys_[slot] = key;
            // `count_` is at most 255 here and fits the byte.
            indices_[slot] = static_cast<std::uint8_t>(count_);
            colours_[std::size_t(count_++)] = colour;
            return indices_[slot];
        }
    }
    int count() const { return count_; }
    std::uint32_t colour(int index) const { return colours_[std::size_t(index)]; }

private:
    static constexpr std::uint32_t kTaken = 1u << 24;
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    std::array<std::uint32_t, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> indices_{};
    std::array<std::uint32_t, kMostPaletteColours> colours_{};
    int count_ = 0;
};

// Each pixel's index into `palette`, which takes the colours as they first occur; false when
// there are more than a palette holds. Neighbouring pixels mostly share a colour.
bool index_colours(std::span<const std::uint32_t> pixels, std::vector<std::uint8_t>& indices, spng_plte& palette) {
    ColourIndex colours;
    std::uint32_t last_colour = 0;
    std::uint8_t last_index = 0;
    // Needed because `last_colour` starts as 0: without it, a picture beginning with black would
    // use index 0 without ever entering black into the palette.
    bool any = false;
    indices.resize(pixels.size());
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        const std::uint32_t colour = pixels[p] & 0xFFFFFFu;
        if (!any || colour != last_colour) {
            const auto index = colours.index_of(colour);
            // Leaves `palette` untouched and `indices` partly filled, so neither may be used after
            // a false result.
            if (!index) return false;
            any = true;
            last_colour = colour;
            last_index = *index;
        }
        indices[p] = last_index;
    }
    const int count = colours.count();
    palette.n_entries = static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t rgb = colours.colour(i);
        palette.entries[i] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb), 0xFF};
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> encode_picture_png(PictureSize size, std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> indices;
    spng_plte palette{};
    // A 257th colour ends the indexing early, and the picture is written again from its pixels as
    // RGB.
    if (!index_colours(pixels, indices, palette)) return encode_rgb_png(size, pixels);
    const Context context = encoder(size, 8, SPNG_COLOR_TYPE_INDEXED, kPictureCompressionLevel);
    if (!context || spng_set_plte(context.get(), &palette) != 0) return {};
    // At 8 bits a pixel the indices already are the rows, one byte each, so they need no packing.
    return encoded(context.get(), indices);
}

Result<PictureSize> read_png_size(std::span<const std::uint8_t> file) {
    const Context context = decoder(file);
    const auto header = header_of(context);
    if (!header) return Failure{header.error()};
    // PNG limits both sides to 2^31 - 1, so a header libspng accepted fits an int.
    return PictureSize{static_cast<int>(header->width), static_cast<int>(header->height)};
}

namespace {

Result<DecodedPicture> decode_within_memory(std::span<const std::uint8_t> file, PictureSize largest) {
    const Context context = decoder(file);
    const auto read_header = header_of(context);
    if (!read_header) return Failure{read_header.error()};
    const spng_ihdr& header = *read_header;
    // Compared as unsigned, so `largest` must not be negative: a negative side would turn into a
    // huge limit.
    if (header.width > static_cast<std::uint32_t>(largest.width) ||
        header.height > static_cast<std::uint32_t>(largest.height))
        return fail("is " + size_text(header.width, header.height) + ", larger than " +
                    size_text(static_cast<std::uint32_t>(largest.width), static_cast<std::uint32_t>(largest.height)));

    DecodedPicture picture;
    picture.size = {static_cast<int>(header.width), static_cast<int>(header.height)};
    picture.indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
    // Indexed pictures keep their stored indices, which the import may need unchanged; the others
    // are converted to RGBA, which also covers grey and 16-bit files.
    const int format = picture.indexed ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    std::size_t length = 0;
    if (const int error = spng_decoded_image_size(context.get(), format, &length); error != 0)
        return fail(png_problem(error));
    std::vector<std::uint8_t> pixels(length);
    // Has libspng turn a see-through colour into alpha 0. Indexed pictures take their alpha from
    // palette_of instead.
    const int flags = picture.indexed ? 0 : SPNG_DECODE_TRNS;
    if (const int error = spng_decode_image(context.get(), pixels.data(), pixels.size(), format, flags); error != 0)
        return fail(png_problem(error));
    if (picture.indexed) {
        // The decoded rows are still packed at the file's own bit depth, hence the header's value
        // here and not 4.
        picture.indices = unpacked_indices(picture.size, header.bit_depth, pixels);
        picture.palette = palette_of(context.get());
    } else {
        // Later code reads four bytes for each pixel without checking, so the length is confirmed
        // before the buffer is handed on.
        if (pixels.size() != std::size_t(picture.size.width) * std::size_t(picture.size.height) * kRgbaChannels)
            return fail(png_problem(SPNG_EINTERNAL));
        picture.rgba = std::move(pixels);
    }
    return picture;
}

}  // namespace

// Covers the vectors allocated while decoding, whose std::bad_alloc becomes a refusal; libspng
// reports its own failures as error codes, handled inside.
Result<DecodedPicture> decode_png(std::span<const std::uint8_t> file, PictureSize largest) {
    return refused_when_out_of_memory([&] { return decode_within_memory(file, largest); });
}

}  // namespace tessaloon::exchange
