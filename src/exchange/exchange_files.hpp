#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaloon::exchange {

// The largest file an import reads: far above any tile sheet, palette or arrangements file, and
// small enough that a wrong file named by mistake is refused rather than read whole.
inline constexpr std::size_t kLargestExchangeFile = std::size_t{64} << 20;

enum class FileState { read, missing, refused };

struct FileRead {
    FileState state = FileState::read;
    std::vector<std::uint8_t> bytes;
    std::string problem;  // for refused: why, without the file's name
};

// Reads a regular file whole (io::read_file). Anything else (a folder, a pipe, a device) is
// refused unread, so reading never waits on a writer that does not come.
FileRead read_exchange_file(const std::filesystem::path& path, std::size_t largest = kLargestExchangeFile);

// Replaces the file whole or leaves it as it was. Returns why it failed, or nothing.
std::string write_exchange_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::string write_exchange_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tessaloon::exchange
