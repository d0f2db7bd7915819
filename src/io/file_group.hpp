#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "io/replacing_file_writer.hpp"
#include "io/temporary_file.hpp"
#include "io/write_target.hpp"

namespace tessaloon::io {

// For tests: the error the write of the file numbered `file` (counted from 0 in the order they
// were added) meets, as a full disk would make it meet ENOSPC; 0 for none.
using WriteFault = std::function<int(std::size_t file)>;

// Files written as one, as an export writes a folder: add() writes each whole into a temporary
// file beside its target and starts writing it to the disk; commit() forces every temporary to
// the disk, then removes the files asked to go, renames every temporary over its target in the
// order they were added (so that the file added last, which names the others, comes last) and
// syncs each folder once. Until commit() every target is as it was, and a group that fails or
// is not committed removes its temporaries. A target that is a regular file keeps its
// permissions; a device, FIFO or socket is written in place by commit() (ReplacingFileWriter),
// and a FIFO that no program reads is refused at once by add(). After a crash during commit()
// each replaced target is its old file or its new one, never part of one; files renamed before
// the crash are new, those after it old.
//
// Thread rules: one thread uses a group.
class FileGroup {
public:
    explicit FileGroup(WriteFault fault = {}) : fault_(std::move(fault)) {}
    ~FileGroup() { discard(); }
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    FileWriteResult add(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    // The file is removed when the group is committed; a missing file is no failure.
    void remove_at_commit(const std::filesystem::path& target) { removed_.push_back(target); }
    FileWriteResult commit();

    // The files added so far.
    std::size_t size() const { return files_.size(); }

private:
    struct Folder {
        std::filesystem::path path;
        int descriptor = -1;
    };
    struct PendingFile {
        std::unique_ptr<TemporaryFile> temporary;  // none for a target written in place
        std::string name;                          // in its folder
        TargetKind kind = TargetKind::new_file;
        std::filesystem::path in_place;
        std::vector<std::uint8_t> in_place_bytes;
    };

    FileWriteResult add_in_place(const WriteTarget& target, std::span<const std::uint8_t> bytes);

    // The open folder, opened once for all its files; -1 with errno when it cannot be opened.
    int folder_for(const std::filesystem::path& path);
    FileWriteResult fail(WriteStep step, int error, TargetKind kind);
    void discard();

    WriteFault fault_;
    std::vector<Folder> folders_;
    std::vector<PendingFile> files_;
    std::vector<std::filesystem::path> removed_;
};

}  // namespace tessaloon::io
