/*
 * Loads a ROM file into a RomImage, from disk or from bytes already in memory. Both routes put the
 * bytes unchanged at the front of the image, up to its capacity, and end in the same completion
 * step, so equal contents give equal images. Only the disk route can fail, and it then returns the
 * system error.
 */
#include "rom/image_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessaloon::rom {

namespace {

// Reads until count bytes arrived or the file ended; -1 on a read error.
ssize_t read_fully(int descriptor, std::uint8_t* into, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(descriptor, into + total, count - total);
        // End of file: a short file yields a smaller total, not an error.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

// Zero after the file's last byte, and the fourth megabyte for a 3 MiB file.
void complete_image(std::uint32_t bytes_read, RomImage& image) {
    auto bytes = image.bytes();
    std::memset(bytes.data() + bytes_read, 0, bytes.size() - bytes_read);
    // Comes after the zeroing, which would otherwise wipe the page marks.
    if (bytes_read == kThreeMegabyteImageSize) image.expand_three_megabyte_image();
}

}  // namespace

ImageReadResult read_image_file(const std::filesystem::path& path, RomImage& image) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {.read = false, .system_error = errno};

    auto bytes = image.bytes();
    const ssize_t got = read_fully(descriptor, bytes.data(), bytes.size());
    // Kept before close(), which may overwrite errno.
    const int read_error = errno;
    ::close(descriptor);
    if (got < 0) return {.read = false, .system_error = read_error};

    const auto bytes_read = static_cast<std::uint32_t>(got);
    complete_image(bytes_read, image);
    return {.read = true, .system_error = 0, .bytes_read = bytes_read};
}

void fill_image_from_bytes(std::span<const std::uint8_t> file, RomImage& image) {
    // Clamped before narrowing, so a huge size cannot wrap to a small count.
    const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(file.size(), kRomImageSize));
    std::memcpy(image.bytes().data(), file.data(), taken);
    complete_image(taken, image);
}

}  // namespace tessaloon::rom
