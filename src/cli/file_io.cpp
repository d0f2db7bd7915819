/*
 * Reads a file up to a given size and replaces a file's contents, handing failures back as system
 * error numbers for the caller to report. file_error turns such a number into text.
 */
#include "cli/file_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "rom/replacing_file_writer.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    // A copy would close the same descriptor a second time, perhaps after the system had given its
    // number to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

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
            // A signal interrupted the read before any data came, so it is tried again.
            if (errno == EINTR) continue;
            contents.system_error = errno;
            contents.bytes.clear();
            return contents;
        }
        if (got == 0) return contents;
        // Never wraps, as no more than most bytes are ever kept. With most at 100,000 and a full
        // first chunk of 65,536, room is 34,464. A file of exactly most bytes ends with a read of
        // 0 and is not marked longer.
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
    rom::ReplacingFileWriter writer;
    rom::FileWriteResult result = writer.begin(path);
    // The bytes are committed only if begin succeeded; otherwise its error is the one returned.
    if (result.written()) result = writer.commit(bytes);
    return result.system_error;
}

std::string file_error(const std::filesystem::path& path, int system_error) {
    return "'" + path.string() + "': " + std::strerror(system_error);
}

}  // namespace tessaloon::cli
