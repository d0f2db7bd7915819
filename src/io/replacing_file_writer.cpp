#include "io/replacing_file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>

#include "io/write_fully.hpp"

namespace tessaloon::io {

namespace {

// While it lives, a write to a FIFO whose reader has gone fails with EPIPE instead of ending
// the process with SIGPIPE (and the window with its edits unsaved). The SIGPIPE such a write
// raises is directed at the writing thread, which blocks it here and takes it back before it
// restores its mask, unless one was pending already.
class BrokenPipeIsAnError {
public:
    BrokenPipeIsAnError() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
        was_pending_ = pending();
    }
    ~BrokenPipeIsAnError() {
        if (!was_pending_ && pending()) {
            const timespec at_once{};
            ::sigtimedwait(&pipe_, nullptr, &at_once);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    BrokenPipeIsAnError(const BrokenPipeIsAnError&) = delete;
    BrokenPipeIsAnError& operator=(const BrokenPipeIsAnError&) = delete;

private:
    static bool pending() {
        sigset_t pending_signals;
        return ::sigpending(&pending_signals) == 0 && sigismember(&pending_signals, SIGPIPE) == 1;
    }

    sigset_t pipe_{};
    sigset_t previous_{};
    bool was_pending_ = false;
};

// Pipes, sockets and most devices keep nothing to flush and say so; only a device that
// does keep data can fail to flush it.
bool flush_in_place(int descriptor) {
    return ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

// Once the rename is done the new file is in place; syncing the folder only makes the rename
// itself survive a crash, so a failure here is not a failed save.
void sync_folder(int folder) {
    const int descriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

FileWriteResult ReplacingFileWriter::fail(WriteStep step, int error) {
    const TargetKind kind = target_.kind;
    discard();
    return {.failed_step = step, .system_error = error, .target = kind};
}

void ReplacingFileWriter::discard() {
    temporary_.discard();
    if (in_place_ >= 0 && close_in_place_) ::close(in_place_);
    if (folder_ >= 0) ::close(folder_);
    in_place_ = -1;
    folder_ = -1;
}

// Finding the target and naming the temporary build paths: a save with no memory left for
// them is refused (ENOMEM) with the target as it was.
FileWriteResult ReplacingFileWriter::begin(const std::filesystem::path& target) {
    discard();
    close_in_place_ = true;
    backup_ = {};
    try {
        target_ = find_write_target(target);
        if (target_.system_error == EAGAIN) target_ = find_write_target(target);
        if (target_.system_error != 0) return fail(WriteStep::create, target_.system_error);
        return target_.kind == TargetKind::in_place ? open_in_place() : create_temporary();
    } catch (const std::bad_alloc&) {
        return fail(WriteStep::create, ENOMEM);
    }
}

FileWriteResult ReplacingFileWriter::begin(StandardOutput) {
    discard();
    target_ = WriteTarget{};
    target_.kind = TargetKind::in_place;
    in_place_ = STDOUT_FILENO;
    close_in_place_ = false;
    return {.target = target_.kind};
}

FileWriteResult ReplacingFileWriter::open_in_place() {
    // Opened without waiting, a FIFO that no program reads fails at once (ENXIO) instead of
    // waiting for ever for a reader. The writes then wait as "wb" would, for a reader that
    // reads slowly. O_TRUNC means nothing to a FIFO or a device.
    in_place_ = ::open(target_.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (in_place_ < 0 && errno == ENXIO && target_.fifo) return fail(WriteStep::no_reader, errno);
    if (in_place_ < 0) return fail(WriteStep::create, errno);
    const int flags = ::fcntl(in_place_, F_GETFL);
    if (flags < 0 || ::fcntl(in_place_, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(WriteStep::create, errno);
    return {.target = target_.kind};
}

FileWriteResult ReplacingFileWriter::create_temporary() {
    folder_ = ::open(folder_of(target_.path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return fail(WriteStep::create, errno);
    if (const int error = temporary_.create_in(folder_); error != 0) return fail(WriteStep::create, error);
    if (target_.kind == TargetKind::regular_file) {
        keep_owner_and_group();
        // After the owner: changing it clears the set-user-ID and set-group-ID bits.
        if (::fchmod(temporary_.descriptor(), target_.mode) != 0) return fail(WriteStep::permissions, errno);
    }
    return {.target = target_.kind};
}

// Only the superuser may give a file away, and others may still keep its group when they
// belong to it; where neither is allowed the new file is the saver's, as any new file is.
void ReplacingFileWriter::keep_owner_and_group() {
    const int descriptor = temporary_.descriptor();
    if (target_.owner == ::geteuid() && target_.group == ::getegid()) return;
    if (::fchown(descriptor, target_.owner, target_.group) == 0) return;
    ::fchown(descriptor, static_cast<uid_t>(-1), target_.group);
}

FileWriteResult ReplacingFileWriter::commit(std::span<const std::uint8_t> bytes) {
    if (in_place_ >= 0) return write_in_place(bytes);
    if (temporary_.descriptor() >= 0) return replace_with_temporary(bytes);
    return fail(WriteStep::create, EBADF);
}

// Standard output keeps the usual SIGPIPE, which ends a command whose reader has had enough
// (`| head`) quietly.
FileWriteResult ReplacingFileWriter::write_in_place(std::span<const std::uint8_t> bytes) {
    std::optional<BrokenPipeIsAnError> broken_pipe;
    if (close_in_place_) broken_pipe.emplace();
    if (!write_fully(in_place_, bytes)) return fail(WriteStep::write, errno);
    if (!flush_in_place(in_place_)) return fail(WriteStep::flush, errno);
    const int closed = close_in_place_ ? ::close(in_place_) : 0;
    in_place_ = -1;
    if (closed != 0) return fail(WriteStep::close, errno);
    return {.target = target_.kind};
}

FileWriteResult ReplacingFileWriter::replace_with_temporary(std::span<const std::uint8_t> bytes) {
    const int descriptor = temporary_.descriptor();
    if (!write_fully(descriptor, bytes)) return fail(WriteStep::write, errno);
    if (::fsync(descriptor) != 0) return fail(WriteStep::flush, errno);
    keep_backup_of_target(bytes);
    if (const int error = rename_over_target(); error != 0) {
        withdraw_backup(backup_);
        backup_ = {};
        return fail(WriteStep::replace, error);
    }
    sync_folder(folder_);
    remove_old_backups_after_save();
    const TargetKind kind = target_.kind;
    discard();
    return {.target = kind};
}

// A backup that cannot be kept, for want of memory as for any other reason, does not stop
// the save; the result says why there is none.
void ReplacingFileWriter::keep_backup_of_target(std::span<const std::uint8_t> bytes) {
    // A file that already holds the bytes would only push an older version out.
    if (backups_kept_ <= 0 || target_.kind != TargetKind::regular_file) return;
    try {
        if (!file_holds(target_.path, bytes)) {
            backup_ = keep_backup(target_.path, backup_folder_, local_backup_time(std::time(nullptr)));
        }
    } catch (const std::bad_alloc&) {
        backup_ = {.path = {}, .system_error = ENOMEM, .copied = false};
    }
}

// Returns 0 or errno; the temporary's name is built, so with no memory for it the target
// stays as it was (ENOMEM).
int ReplacingFileWriter::rename_over_target() {
    try {
        return temporary_.close_and_rename_to(target_.path.filename().string());
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

// The new file is in place: old backups left for want of memory go with the next save.
void ReplacingFileWriter::remove_old_backups_after_save() {
    if (!backup_.kept()) return;
    try {
        remove_old_backups(backup_folder_, backups_kept_);
    } catch (const std::bad_alloc&) {
    }
}

void ReplacingFileWriter::keep_backups(const std::filesystem::path& folder, int keep) {
    backup_folder_ = folder;
    backups_kept_ = keep;
}

FileWriteResult replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    ReplacingFileWriter writer;
    const FileWriteResult created = writer.begin(target);
    if (!created.written()) return created;
    return writer.commit(bytes);
}

FileWriteResult replace_file(StandardOutput, std::span<const std::uint8_t> bytes) {
    ReplacingFileWriter writer;
    writer.begin(StandardOutput{});
    return writer.commit(bytes);
}

std::string write_failure_reason(const FileWriteResult& result) {
    if (result.failed_step == WriteStep::no_reader) return "no program is reading it";
    return std::strerror(result.system_error);
}

std::string write_failure_text(const std::filesystem::path& target, const FileWriteResult& result) {
    if (target.empty()) return "Could not save: no file name was given. No file was created.";
    if (result.failed_step == WriteStep::no_reader) {
        return "Could not save " + target.string() + ": no program is reading " + target.string() +
               ". Start the program that reads it, then save again.";
    }
    std::string text = "Could not save " + target.string() + ": " + std::strerror(result.system_error) + ".";
    switch (result.target) {
    case TargetKind::regular_file: return text + " The file on disk is unchanged.";
    case TargetKind::new_file: return text + " No file was created.";
    case TargetKind::in_place: return text;
    }
    return text;
}

}  // namespace tessaloon::io
