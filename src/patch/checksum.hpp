#pragma once

#include <cstdint>
#include <span>

namespace tessaloon::patch {

// The CRC-32 both patch formats' tools agree on (zlib's), of all the bytes.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes);

// Continues a CRC-32 over more bytes, as if they followed those `crc` was taken of.
std::uint32_t crc32_continued(std::uint32_t crc, std::span<const std::uint8_t> bytes);

}  // namespace tessaloon::patch
