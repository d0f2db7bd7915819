#include "io/file_read.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tessaloon::io {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// Reads until count bytes arrived or the file ended; -1 on a read error.
ssize_t read_fully(int descriptor, std::uint8_t* into, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(descriptor, into + total, count - total);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

}  // namespace

ReadResult read_into(const std::filesystem::path& path, std::span<std::uint8_t> into) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return {.bytes_read = 0, .system_error = errno};
    const ssize_t got = read_fully(file.get(), into.data(), into.size());
    if (got < 0) return {.bytes_read = 0, .system_error = errno};
    return {.bytes_read = static_cast<std::size_t>(got), .system_error = 0};
}

FileContents read_file(const std::filesystem::path& path, std::size_t most) {
    FileContents contents;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        contents.system_error = errno;
        return contents;
    }
    std::vector<std::uint8_t> chunk(kReadChunk);
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            contents.system_error = errno;
            contents.bytes.clear();
            return contents;
        }
        if (got == 0) return contents;
        const std::size_t room = most - contents.bytes.size();
        const std::size_t taken = std::min(room, static_cast<std::size_t>(got));
        contents.bytes.insert(contents.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(taken));
        if (taken < static_cast<std::size_t>(got)) {
            contents.longer = true;
            return contents;
        }
    }
}

}  // namespace tessaloon::io
