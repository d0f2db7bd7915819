#include "io/file_group.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/write_fully.hpp"

namespace tessaloon::io {

namespace {

std::filesystem::path folder_of(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

int FileGroup::folder_for(const std::filesystem::path& path) {
    for (const Folder& folder : folders_) {
        if (folder.path == path) return folder.descriptor;
    }
    const int descriptor = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) folders_.push_back({path, descriptor});
    return descriptor;
}

FileWriteResult FileGroup::fail(WriteStep step, int error, TargetKind kind) {
    discard();
    return {.failed_step = step, .system_error = error, .target = kind};
}

void FileGroup::discard() {
    files_.clear();
    for (const Folder& folder : folders_) ::close(folder.descriptor);
    folders_.clear();
    removed_.clear();
}

FileWriteResult FileGroup::add(const std::filesystem::path& given, std::span<const std::uint8_t> bytes) {
    const WriteTarget target = find_write_target(given);
    if (target.system_error != 0) return fail(WriteStep::create, target.system_error, target.kind);
    if (target.kind == TargetKind::in_place) return add_in_place(target, bytes);
    const int folder = folder_for(folder_of(target.path));
    if (folder < 0) return fail(WriteStep::create, errno, target.kind);

    PendingFile file;
    file.temporary = std::make_unique<TemporaryFile>();
    file.name = target.path.filename().string();
    file.kind = target.kind;
    if (const int error = file.temporary->create_in(folder); error != 0) {
        return fail(WriteStep::create, error, target.kind);
    }
    const int descriptor = file.temporary->descriptor();
    if (target.kind == TargetKind::regular_file && ::fchmod(descriptor, target.mode) != 0) {
        return fail(WriteStep::permissions, errno, target.kind);
    }
    if (!write_fully(descriptor, bytes)) return fail(WriteStep::write, errno, target.kind);
    if (fault_) {
        if (const int error = fault_(files_.size()); error != 0) return fail(WriteStep::write, error, target.kind);
    }
    // Only a start: the disk writes this file while the caller makes the next one, and
    // commit() waits for it. A file system that cannot start early is synced there all the same.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    files_.push_back(std::move(file));
    return {.target = target.kind};
}

// Opened without waiting, to learn at once whether a FIFO has a reader; the bytes are written
// when the group is committed.
FileWriteResult FileGroup::add_in_place(const WriteTarget& target, std::span<const std::uint8_t> bytes) {
    const int descriptor = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return fail(errno == ENXIO && target.fifo ? WriteStep::no_reader : WriteStep::create, errno, target.kind);
    }
    ::close(descriptor);
    PendingFile file;
    file.kind = target.kind;
    file.in_place = target.path;
    file.in_place_bytes.assign(bytes.begin(), bytes.end());
    files_.push_back(std::move(file));
    return {.target = target.kind};
}

// Once the renames are done the new files are in place; syncing the folders only makes the
// renames themselves survive a crash, so a failure there is not a failed write.
FileWriteResult FileGroup::commit() {
    for (const PendingFile& file : files_) {
        if (file.temporary && ::fsync(file.temporary->descriptor()) != 0)
            return fail(WriteStep::flush, errno, file.kind);
    }
    for (const std::filesystem::path& path : removed_) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return fail(WriteStep::replace, errno, TargetKind::regular_file);
    }
    for (PendingFile& file : files_) {
        if (!file.temporary) {
            if (const FileWriteResult written = replace_file(file.in_place, file.in_place_bytes); !written.written()) {
                discard();
                return written;
            }
        } else if (const int error = file.temporary->close_and_rename_to(file.name); error != 0) {
            return fail(WriteStep::replace, error, file.kind);
        }
    }
    for (const Folder& folder : folders_) {
        const int descriptor = ::openat(folder.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) continue;
        ::fsync(descriptor);
        ::close(descriptor);
    }
    discard();
    return {};
}

}  // namespace tessaloon::io
