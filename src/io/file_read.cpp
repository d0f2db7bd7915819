#include "io/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace tessaloon::io {

namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        return *this;
    }

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

private:
    void close() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }
    int descriptor_ = -1;
};

Failure<Error> failed(int error) {
    return {Error{.message = std::strerror(error), .place = {}, .system_error = error}};
}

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

// A FIFO, device or socket is refused from its status alone, since opening one can already
// act (a FIFO would wait for a writer, a device may rewind or hang up). The open cannot wait
// either, and what it opened is checked once more, as the path may have changed in between.
// The file's size is returned as a guide for the storage to read into.
Status<> open_regular_file(const std::filesystem::path& path, Descriptor& file, std::size_t& size) {
    const auto refusal = [](const struct stat& status) -> std::optional<Failure<Error>> {
        if (S_ISDIR(status.st_mode)) return failed(EISDIR);
        if (!S_ISREG(status.st_mode)) return fail("not a regular file");
        return std::nullopt;
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (auto refused = refusal(status)) return *refused;
    }
    file = Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return failed(errno);
    if (::fstat(file.get(), &status) != 0) return failed(errno);
    if (auto refused = refusal(status)) return *refused;
    size = static_cast<std::size_t>(status.st_size);
    return {};
}

// One byte past the end of what was wanted tells whether the file is longer.
Result<bool> holds_more(int descriptor) {
    std::uint8_t probe = 0;
    const ssize_t more = read_fully(descriptor, &probe, 1);
    if (more < 0) return failed(errno);
    return more > 0;
}

Result<FileContents> read_file_into_storage(const std::filesystem::path& path, std::size_t most) {
    FileContents contents;
    Descriptor file;
    std::size_t size = 0;
    if (Status<> opened = open_regular_file(path, file, size); !opened) return Failure{opened.error()};

    // The size is only a guide: a file that grows while it is read is still read no further
    // than `most`.
    constexpr std::size_t kGrowth = 1 << 16;
    std::vector<std::uint8_t>& bytes = contents.bytes;
    bytes.resize(std::min(size, most));
    std::size_t filled = 0;
    for (;;) {
        const ssize_t got = read_fully(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) return failed(errno);
        filled += static_cast<std::size_t>(got);
        if (filled < bytes.size() || bytes.size() == most) break;
        bytes.resize(std::min(most, bytes.size() + std::max(bytes.size(), kGrowth)));
    }
    bytes.resize(filled);
    if (filled == most) {
        const Result<bool> more = holds_more(file.get());
        if (!more) return Failure{more.error()};
        contents.longer = *more;
    }
    return contents;
}

}  // namespace

Result<BytesRead> read_bounded(const std::filesystem::path& path, std::span<std::uint8_t> into) {
    Descriptor file;
    std::size_t size = 0;
    if (Status<> opened = open_regular_file(path, file, size); !opened) return Failure{opened.error()};
    const ssize_t got = read_fully(file.get(), into.data(), into.size());
    if (got < 0) return failed(errno);
    BytesRead read{.count = static_cast<std::size_t>(got)};
    if (read.count == into.size()) {
        const Result<bool> more = holds_more(file.get());
        if (!more) return Failure{more.error()};
        read.longer = *more;
    }
    return read;
}

// The storage grows as the file is read; a failed allocation is the file's refusal (ENOMEM),
// not the caller's end.
Result<FileContents> read_file(const std::filesystem::path& path, std::size_t most) {
    try {
        return read_file_into_storage(path, most);
    } catch (const std::bad_alloc&) {
        return failed(ENOMEM);
    }
}

}  // namespace tessaloon::io
