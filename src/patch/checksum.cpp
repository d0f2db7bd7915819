#include "patch/checksum.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace tessaloon::patch {

std::uint32_t crc32_continued(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // zlib takes the length as an unsigned int, so a longer span goes in pieces.
    constexpr std::size_t kLargestPiece = std::numeric_limits<uInt>::max();
    uLong running = crc;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kLargestPiece);
        running = ::crc32(running, bytes.data(), static_cast<uInt>(piece));
        bytes = bytes.subspan(piece);
    }
    return static_cast<std::uint32_t>(running);
}

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) { return crc32_continued(0, bytes); }

}  // namespace tessaloon::patch
