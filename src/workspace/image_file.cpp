#include "workspace/image_file.hpp"

#include <cstring>

#include "io/file_read.hpp"

namespace tessaloon::workspace {

ImageReadResult read_image_file(const std::filesystem::path& path, rom::RomImage& image) {
    auto bytes = image.bytes();
    const io::ReadResult got = io::read_into(path, bytes);
    if (!got.read()) return {.read = false, .system_error = got.system_error};

    const auto bytes_read = static_cast<std::uint32_t>(got.bytes_read);
    std::memset(bytes.data() + bytes_read, 0, bytes.size() - bytes_read);
    if (bytes_read == rom::kThreeMegabyteImageSize) image.expand_three_megabyte_image();
    return {.read = true, .system_error = 0, .bytes_read = bytes_read};
}

}  // namespace tessaloon::workspace
