#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace tessaloon::io {

// The steps of replacing a file, for the message that names the one that failed.
enum class WriteStep {
    none,
    create,  // the temporary file beside the target could not be created
    write,
    flush,  // the data could not be forced to the disk
    close,
    permissions,  // the target's permissions could not be carried over
    replace       // the temporary file could not be renamed over the target
};

struct FileWriteResult {
    WriteStep failed_step = WriteStep::none;
    int system_error = 0;
    bool written() const { return failed_step == WriteStep::none; }
};

// A file being replaced whole. begin() creates a temporary file in the target's folder;
// commit() writes the bytes into it, forces it to the disk, closes it and renames it over the
// target, which keeps its permissions. Until commit() succeeds the target is as it was, and a
// temporary file that is not committed is removed. Callers may change the bytes between the
// two calls, so that a file that cannot be created leaves them untouched.
class ReplacingFileWriter {
public:
    ReplacingFileWriter() = default;
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    FileWriteResult begin(const std::filesystem::path& target);
    FileWriteResult commit(std::span<const std::uint8_t> bytes);

private:
    FileWriteResult fail(WriteStep step, int error);
    void discard_temporary();

    static constexpr std::size_t kPathCapacity = 4096 + 64;
    char target_path_[kPathCapacity] = {};
    char temporary_path_[kPathCapacity] = {};
    int descriptor_ = -1;
    bool target_exists_ = false;
    unsigned target_mode_ = 0;
};

// Replaces the file whole with bytes, or leaves it as it was.
FileWriteResult replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace tessaloon::io
