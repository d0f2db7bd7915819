#include "io/replacing_file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessaloon::io {

namespace {

static_assert(PATH_MAX <= 4096, "ReplacingFileWriter's path buffers hold one resolved path");

// Leaves *descriptor closed whatever happens, so that no path below leaks it.
int close_descriptor(int& descriptor) {
    const int result = ::close(descriptor);
    descriptor = -1;
    return result;
}

bool write_fully(int descriptor, const std::uint8_t* from, std::size_t count) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t put = ::write(descriptor, from + total, count - total);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        total += static_cast<std::size_t>(put);
    }
    return true;
}

// The folder part of path ("." for a bare name), written into folder.
void folder_of(const char* path, char* folder, std::size_t capacity) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(folder, capacity, ".");
    } else if (slash == path) {
        std::snprintf(folder, capacity, "/");
    } else {
        std::snprintf(folder, capacity, "%.*s", static_cast<int>(slash - path), path);
    }
}

// Once the rename is done the new file is in place; syncing the folder only makes the rename
// itself survive a crash, so a failure here is not a failed save.
void sync_folder_of(const char* path) {
    char folder[PATH_MAX + 1];
    folder_of(path, folder, sizeof folder);
    const int descriptor = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

ReplacingFileWriter::~ReplacingFileWriter() { discard_temporary(); }

FileWriteResult ReplacingFileWriter::fail(WriteStep step, int error) {
    discard_temporary();
    return {.failed_step = step, .system_error = error};
}

void ReplacingFileWriter::discard_temporary() {
    if (descriptor_ >= 0) close_descriptor(descriptor_);
    if (temporary_path_[0] != '\0') ::unlink(temporary_path_);
    temporary_path_[0] = '\0';
}

FileWriteResult ReplacingFileWriter::begin(const std::filesystem::path& target) {
    discard_temporary();

    // Saving through a symbolic link replaces the file it names, not the link.
    if (::realpath(target.c_str(), target_path_) == nullptr) {
        if (errno != ENOENT) return fail(WriteStep::create, errno);
        if (std::snprintf(target_path_, sizeof target_path_, "%s", target.c_str()) >=
            static_cast<int>(sizeof target_path_)) {
            return fail(WriteStep::create, ENAMETOOLONG);
        }
    }

    struct stat target_status {};
    target_exists_ = ::stat(target_path_, &target_status) == 0;
    if (target_exists_) {
        if (S_ISDIR(target_status.st_mode)) return fail(WriteStep::create, EISDIR);
        // Renaming would replace a file the user may not write; refuse it as opening would.
        if (::access(target_path_, W_OK) != 0) return fail(WriteStep::create, errno);
        target_mode_ = target_status.st_mode & 07777;
    }

    char folder[PATH_MAX + 1];
    folder_of(target_path_, folder, sizeof folder);
    const char* slash = std::strrchr(target_path_, '/');
    const char* name = slash == nullptr ? target_path_ : slash + 1;

    constexpr int kNameAttempts = 100;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        if (std::snprintf(temporary_path_, sizeof temporary_path_, "%s/.%s.%ld-%d.tmp", folder, name,
                          static_cast<long>(::getpid()), attempt) >= static_cast<int>(sizeof temporary_path_)) {
            temporary_path_[0] = '\0';
            return fail(WriteStep::create, ENAMETOOLONG);
        }
        // A new file gets the usual 0666 less the umask, as any newly saved file would.
        descriptor_ = ::open(temporary_path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) break;
        const int error = errno;
        temporary_path_[0] = '\0';
        if (error != EEXIST) return fail(WriteStep::create, error);
    }
    if (descriptor_ < 0) return fail(WriteStep::create, EEXIST);

    if (target_exists_ && ::fchmod(descriptor_, target_mode_) != 0) {
        return fail(WriteStep::permissions, errno);
    }
    return {};
}

FileWriteResult ReplacingFileWriter::commit(std::span<const std::uint8_t> bytes) {
    if (descriptor_ < 0) return fail(WriteStep::create, EBADF);

    if (!write_fully(descriptor_, bytes.data(), bytes.size())) return fail(WriteStep::write, errno);
    if (::fsync(descriptor_) != 0) return fail(WriteStep::flush, errno);
    if (close_descriptor(descriptor_) != 0) return fail(WriteStep::close, errno);
    if (::rename(temporary_path_, target_path_) != 0) return fail(WriteStep::replace, errno);

    temporary_path_[0] = '\0';
    sync_folder_of(target_path_);
    return {};
}

FileWriteResult replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    ReplacingFileWriter writer;
    const FileWriteResult created = writer.begin(target);
    if (!created.written()) return created;
    return writer.commit(bytes);
}

}  // namespace tessaloon::io
