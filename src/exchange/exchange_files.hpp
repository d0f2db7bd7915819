#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "exchange/read_result.hpp"

namespace tessaloon::exchange {

// The kinds of file an import reads, each with the largest file of its kind it reads: well
// above what this program writes (a full tileset's arrangements are 1.3 MB, a manifest 16 KB,
// a palette 3 KB) and what a tool that re-indents a file or adds long colour names and
// comments makes of it, and small enough that a wrong file named by mistake is refused before
// it is read whole and built into a document many times its size.
enum class ExchangeFile { manifest, arrangements, palette, tile_sheet };

inline constexpr std::size_t kLargestManifest = std::size_t{1} << 20;
inline constexpr std::size_t kLargestArrangementsFile = std::size_t{8} << 20;
inline constexpr std::size_t kLargestPaletteFile = std::size_t{64} << 10;
// An uncompressed 16-bit RGBA sheet of the most tiles a sheet may hold is 8.4 MB.
inline constexpr std::size_t kLargestTileSheetFile = std::size_t{16} << 20;

constexpr std::size_t largest_exchange_file(ExchangeFile kind) {
    switch (kind) {
    case ExchangeFile::manifest: return kLargestManifest;
    case ExchangeFile::arrangements: return kLargestArrangementsFile;
    case ExchangeFile::palette: return kLargestPaletteFile;
    case ExchangeFile::tile_sheet: return kLargestTileSheetFile;
    }
    return kLargestManifest;
}

// Reads a regular file whole (io::read_file), up to the largest size of its kind. Anything
// else (a folder, a pipe, a device) is refused unread, so reading never waits on a writer that
// does not come; so is a file too large for its kind, or one there is not enough memory for.
// The error says why without the file's name; a missing file "does not exist" (is_missing).
Result<std::vector<std::uint8_t>> read_exchange_file(const std::filesystem::path& path, ExchangeFile kind);

// The file read_exchange_file refused is not there at all.
bool is_missing(const Error& error);

// "is larger than the 65,536 bytes a palette file may have"
std::string too_large_text(ExchangeFile kind);

// Replaces the file whole or leaves it as it was; the error says why it failed.
Status<> write_exchange_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Status<> write_exchange_file(const std::filesystem::path& path, std::string_view text);

}  // namespace tessaloon::exchange
