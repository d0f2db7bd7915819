#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "io/backups.hpp"
#include "io/temporary_file.hpp"
#include "io/write_target.hpp"

namespace tessaloon::io {

// The steps of writing a file, for the message that names the one that failed.
enum class WriteStep {
    none,
    create,     // the target cannot be written, or its temporary file could not be created
    no_reader,  // the target is a FIFO that no program reads: nothing would take the bytes
    write,
    flush,  // the data could not be forced to the disk
    close,
    permissions,  // the target's permissions could not be carried over
    replace       // the temporary file could not be renamed over the target
};

struct FileWriteResult {
    WriteStep failed_step = WriteStep::none;
    int system_error = 0;
    TargetKind target = TargetKind::new_file;
    bool written() const { return failed_step == WriteStep::none; }
};

// A file being written whole. begin() looks at the target: a regular file, or a name where
// none is yet, gets a temporary file in the same folder; a device, FIFO or socket is opened
// to be written in place (a FIFO only while a program reads it), and a folder is refused. commit() writes the bytes; a
// temporary is forced to the disk and renamed over the target, which keeps its permissions and, where the process may,
// its owner and group. Until commit() succeeds a replaced file is as it was, and a temporary that is not committed is
// removed. Callers may change the bytes between the two calls, so that a target that cannot be written leaves them
// untouched. Neither call throws: a path or name there is no memory to build fails the step with ENOMEM. The process's
// standard output, written in place as it stands and left open.
struct StandardOutput {};

class ReplacingFileWriter {
public:
    ReplacingFileWriter() = default;
    ~ReplacingFileWriter() { discard(); }
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    FileWriteResult begin(const std::filesystem::path& target);
    FileWriteResult begin(StandardOutput);
    FileWriteResult commit(std::span<const std::uint8_t> bytes);

    // Before commit(): a regular file that commit() replaces is first kept as the newest of at
    // most `keep` backups in `folder`, linked there before the new file is moved in, and the
    // oldest beyond `keep` go once it is. A backup that cannot be kept does not stop the write;
    // one kept for a write that then fails is taken back.
    void keep_backups(const std::filesystem::path& folder, int keep);
    // What commit() kept: nothing when no file was replaced or no backups were asked for.
    const KeptBackup& backup() const { return backup_; }

private:
    FileWriteResult fail(WriteStep step, int error);
    FileWriteResult open_in_place();
    FileWriteResult create_temporary();
    FileWriteResult write_in_place(std::span<const std::uint8_t> bytes);
    FileWriteResult replace_with_temporary(std::span<const std::uint8_t> bytes);
    void keep_backup_of_target(std::span<const std::uint8_t> bytes);
    int rename_over_target();
    void remove_old_backups_after_save();
    void keep_owner_and_group();
    void discard();

    WriteTarget target_;
    int folder_ = -1;
    int in_place_ = -1;
    bool close_in_place_ = true;
    TemporaryFile temporary_;
    std::filesystem::path backup_folder_;
    int backups_kept_ = 0;
    KeptBackup backup_;
};

// Writes bytes to the target as a ReplacingFileWriter does, in one call.
FileWriteResult replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
FileWriteResult replace_file(StandardOutput, std::span<const std::uint8_t> bytes);

// Why the write failed, in words: the system's reason, or "no program is reading it".
std::string write_failure_reason(const FileWriteResult& result);

// "Could not save PATH: REASON." with what became of the target: "The file on disk is
// unchanged." for a replaced file, "No file was created." for a new one.
std::string write_failure_text(const std::filesystem::path& target, const FileWriteResult& result);

}  // namespace tessaloon::io
