#include "io/write_target.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tessaloon::io {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMostLinksFollowed = 40;

WriteTarget refused(int error) {
    WriteTarget target;
    target.system_error = error;
    return target;
}

// A file that does not exist yet: follows a chain of dangling links to the name at its end.
WriteTarget new_file_at(std::filesystem::path path) {
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return refused(errno);
            const auto name = path.filename();
            if (name.empty() || name == "." || name == "..") return refused(EISDIR);
            WriteTarget target;
            target.path = std::move(path);
            return target;
        }
        // Anything but a link appeared since the caller looked; let the caller look again.
        if (!S_ISLNK(status.st_mode)) return refused(EAGAIN);
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return refused(error.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return refused(ELOOP);
}

WriteTarget regular_file_at(const std::filesystem::path& given, const struct stat& status) {
    // Renaming writes into the folder, which needs no right on the file itself: refuse a file
    // the user may not write, as opening it would.
    if (::access(given.c_str(), W_OK) != 0) {
        WriteTarget target = refused(errno);
        target.kind = TargetKind::regular_file;  // so that the message says it is left as it was
        return target;
    }
    std::error_code error;
    WriteTarget target;
    target.path = std::filesystem::canonical(given, error);
    if (error) return refused(error.value());
    target.kind = TargetKind::regular_file;
    target.mode = status.st_mode & 07777;
    target.owner = status.st_uid;
    target.group = status.st_gid;
    return target;
}

}  // namespace

WriteTarget find_write_target(const std::filesystem::path& given) {
    if (given.empty()) return refused(ENOENT);
    struct stat status {};
    if (::stat(given.c_str(), &status) != 0) {
        if (errno != ENOENT) return refused(errno);
        return new_file_at(given);
    }
    if (S_ISDIR(status.st_mode)) return refused(EISDIR);
    if (S_ISREG(status.st_mode)) return regular_file_at(given, status);
    WriteTarget target;
    target.kind = TargetKind::in_place;
    target.path = given;
    target.fifo = S_ISFIFO(status.st_mode);
    return target;
}

}  // namespace tessaloon::io
