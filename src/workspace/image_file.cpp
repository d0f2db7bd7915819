#include "workspace/image_file.hpp"

#include <algorithm>

namespace tessaloon::workspace {

namespace {

// The bytes after the file's end are zero, and a 3 MiB image grows to 4 MiB.
void settle_image(rom::RomImage& image, std::size_t bytes_read) {
    auto bytes = image.bytes();
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes_read), bytes.end(), 0);
    if (bytes_read == rom::kThreeMegabyteImageSize) image.expand_three_megabyte_image();
}

}  // namespace

ImageReadResult read_image_file(const std::filesystem::path& path, rom::RomImage& image) {
    const io::ReadResult file = io::read_bounded(path, image.bytes());
    if (file.read()) settle_image(image, file.bytes_read);
    return {file};
}

ImageReadResult read_image_bytes(std::span<const std::uint8_t> file, rom::RomImage& image) {
    const std::size_t taken = std::min<std::size_t>(file.size(), rom::kRomImageSize);
    std::copy_n(file.begin(), taken, image.bytes().begin());
    settle_image(image, taken);
    return {{.bytes_read = taken, .longer = taken < file.size()}};
}

}  // namespace tessaloon::workspace
