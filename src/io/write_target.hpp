#pragma once

#include <sys/types.h>

#include <filesystem>

namespace tessaloon::io {

// What a save finds where it is to write.
enum class TargetKind {
    new_file,      // nothing: the file is created
    regular_file,  // a file that is replaced whole
    in_place       // a device, FIFO or socket: opened and written as it is, never replaced
};

struct WriteTarget {
    TargetKind kind = TargetKind::new_file;
    // The file a save writes, symbolic links followed: a link is never replaced itself, and
    // a dangling one names the file to create.
    std::filesystem::path path;
    // The replaced file's permissions and owner, which the new file keeps.
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool fifo = false;     // an in-place target that is a FIFO
    int system_error = 0;  // why the target cannot be written, or 0
};

// Looks at the target without changing anything. An empty path, a folder or a path that
// cannot be followed gives a system_error.
WriteTarget find_write_target(const std::filesystem::path& given);

}  // namespace tessaloon::io
