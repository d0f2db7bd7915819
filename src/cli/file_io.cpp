#include "cli/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessaloon::cli {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Closes the descriptor when it goes out of scope, unless the caller closed it first.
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
    // Closing can report a failed write, so it is checked rather than left to the destructor.
    int close() {
        const int result = ::close(descriptor_);
        descriptor_ = -1;
        return result;
    }

private:
    int descriptor_;
};

int write_all(int descriptor, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// A new file gets the permissions the user's umask allows; an existing one keeps its own.
mode_t permissions_for(const std::filesystem::path& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int write_temporary(int descriptor, const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    if (::fchmod(descriptor, permissions_for(target)) != 0) return errno;
    if (const int error = write_all(descriptor, bytes); error != 0) return error;
    if (::fsync(descriptor) != 0) return errno;
    return 0;
}

}  // namespace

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

int write_file_replacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::string temporary = path.string() + ".XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (!file.valid()) return errno;

    int error = write_temporary(file.get(), path, bytes);
    if (file.close() != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

std::string file_error(const std::filesystem::path& path, int system_error) {
    return "'" + path.string() + "': " + std::strerror(system_error);
}

}  // namespace tessaloon::cli
