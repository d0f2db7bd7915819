#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::patch {

// How many bytes of target differ from source at the same place, counting every byte by which
// one is longer than the other: what a patch between them really changes.
std::size_t changed_byte_count(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target);

}  // namespace tessaloon::patch
