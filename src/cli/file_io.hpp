#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaloon::cli {

struct FileContents {
    std::vector<std::uint8_t> bytes;
    int system_error = 0;  // errno when the file could not be read
    bool longer = false;   // the file holds more than the bytes asked for

    bool read() const { return system_error == 0; }
};

// Reads the file whole, or its first `most` bytes with `longer` telling whether more follow.
FileContents read_file(const std::filesystem::path& path, std::size_t most = SIZE_MAX);

// Replaces the file whole or leaves it as it was (rom::ReplacingFileWriter); an existing
// target keeps its permissions. Returns 0 or the errno of the step that failed.
int write_file_replacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// "'PATH': REASON" for a file that could not be read or written.
std::string file_error(const std::filesystem::path& path, int system_error);

}  // namespace tessaloon::cli
