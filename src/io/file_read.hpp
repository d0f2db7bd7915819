#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaloon::io {

struct ReadResult {
    std::size_t bytes_read = 0;
    bool longer = false;            // the file holds more than the bytes asked for
    bool not_regular_file = false;  // a FIFO, device or socket: refused unopened
    int system_error = 0;           // errno when the file could not be opened or read

    bool read() const { return system_error == 0 && !not_regular_file; }
};

// Reads the regular file at path (or the one a link names) into `into` until it is full or
// the file ends, and at most one byte more to tell whether the file is longer. Anything else
// is refused before a byte is read (a folder with EISDIR), so that nothing waits on a FIFO or reads a device without
// end.
ReadResult read_bounded(const std::filesystem::path& path, std::span<std::uint8_t> into);

struct FileContents {
    std::vector<std::uint8_t> bytes;
    ReadResult result;
};

// As read_bounded, into storage of at most `most` bytes sized to the file. Storage that cannot
// be allocated refuses the file with ENOMEM.
FileContents read_file(const std::filesystem::path& path, std::size_t most);

// Why the file could not be read, in words: the system's reason, or "not a regular file".
std::string read_failure_reason(const ReadResult& result);

}  // namespace tessaloon::io
