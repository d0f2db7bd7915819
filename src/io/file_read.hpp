#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "text/result.hpp"

namespace tessaloon::io {

// How much of a file was read, and whether the file holds more than the bytes asked for.
struct BytesRead {
    std::size_t count = 0;
    bool longer = false;
};

// Reads the regular file at path (or the one a link names) into `into` until it is full or
// the file ends, and at most one byte more to tell whether the file is longer. Anything else
// is refused before a byte is read (a folder with EISDIR), so that nothing waits on a FIFO or reads a device without
// end. A file that cannot be opened or read fails with the system's reason and its errno; a
// FIFO, device or socket is refused as "not a regular file", with no errno.
Result<BytesRead> read_bounded(const std::filesystem::path& path, std::span<std::uint8_t> into);

struct FileContents {
    std::vector<std::uint8_t> bytes;
    bool longer = false;  // the file holds more than `most` bytes
};

// As read_bounded, into storage of at most `most` bytes sized to the file. Storage that cannot
// be allocated refuses the file with ENOMEM.
Result<FileContents> read_file(const std::filesystem::path& path, std::size_t most);

}  // namespace tessaloon::io
