/*
 * Brings ROM files of several lengths into one layout in memory: a header, then the image, then
 * zeros up to the capacity. Both readers put the raw bytes at the start of the image and hand the
 * count to settled_read, which has settle_image shift, clear and expand them. The length alone
 * decides whether a header is there; the content is not looked at.
 */
#include "workspace/image_file.hpp"

#include <algorithm>

namespace tessaloon::workspace {

namespace {

bool is_headerless_length(std::uintmax_t bytes_read, bool longer) {
    return !longer && (bytes_read == rom::kHeaderlessImageSize || bytes_read == rom::kHeaderlessThreeMegabyteImageSize);
}

// A headerless file moves up behind a header of zeros; the bytes after the file's end are
// zero, and a 3 MiB image grows to 4 MiB.
rom::ImageForm settle_image(rom::RomImage& image, std::size_t bytes_read, bool longer) {
    auto bytes = image.bytes();
    const bool headerless = is_headerless_length(bytes_read, longer);
    if (headerless) {
        // Copies from the last byte down, because source and destination overlap and a forward
        // copy would overwrite bytes still to be moved.
        std::copy_backward(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes_read),
                           bytes.begin() + static_cast<std::ptrdiff_t>(bytes_read + rom::kCopierHeaderSize));
        std::fill_n(bytes.begin(), rom::kCopierHeaderSize, 0);
        bytes_read += rom::kCopierHeaderSize;
    }
    // Clears what an earlier read into the same storage may have left past this file's end.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes_read), bytes.end(), 0);
    // The count includes the added header by now, so a 3 MiB image is recognised here whichever
    // form it came in.
    if (bytes_read == rom::kThreeMegabyteImageSize) image.expand_three_megabyte_image();
    return headerless ? rom::ImageForm::without_header : rom::ImageForm::with_header;
}

}  // namespace

namespace {

ImageRead settled_read(rom::RomImage& image, std::size_t bytes_read, bool longer) {
    // settle_image changes its own copy of the count, so the result reports the file's length
    // without an added header.
    return {static_cast<std::uint32_t>(bytes_read), longer, settle_image(image, bytes_read, longer)};
}

}  // namespace

Result<ImageRead> read_image_file(const std::filesystem::path& path, rom::RomImage& image) {
    const Result<io::BytesRead> file = io::read_bounded(path, image.bytes());
    if (!file) return Failure{file.error()};
    return settled_read(image, file->count, file->longer);
}

Result<ImageRead> read_image_bytes(std::span<const std::uint8_t> file, rom::RomImage& image) {
    const std::size_t taken = std::min<std::size_t>(file.size(), rom::kRomImageSize);
    std::copy_n(file.begin(), taken, image.bytes().begin());
    return settled_read(image, taken, taken < file.size());
}

bool is_image_length(std::uint32_t bytes_read, bool longer) {
    return is_headerless_length(bytes_read, longer) ||
           (!longer && (bytes_read == rom::kRomImageSize || bytes_read == rom::kThreeMegabyteImageSize));
}

rom::ImageForm image_form_of_length(std::uintmax_t length) {
    return is_headerless_length(length, false) ? rom::ImageForm::without_header : rom::ImageForm::with_header;
}

}  // namespace tessaloon::workspace
