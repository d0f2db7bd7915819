#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tessaloon::io {

struct ReadResult {
    std::size_t bytes_read = 0;
    int system_error = 0;  // errno when the file could not be opened or read

    bool read() const { return system_error == 0; }
};

// Reads until `into` is full or the file ended.
ReadResult read_into(const std::filesystem::path& path, std::span<std::uint8_t> into);

struct FileContents {
    std::vector<std::uint8_t> bytes;
    int system_error = 0;  // errno when the file could not be read
    bool longer = false;   // the file holds more than the bytes asked for

    bool read() const { return system_error == 0; }
};

// Reads the file whole, or its first `most` bytes with `longer` telling whether more follow.
FileContents read_file(const std::filesystem::path& path, std::size_t most = SIZE_MAX);

}  // namespace tessaloon::io
