/*
 * Counts differing bytes in one pass over the common length, starting from the difference in
 * length.
 */
#include "patch/changed_bytes.hpp"

#include <algorithm>

namespace tessaloon::patch {

std::size_t changed_byte_count(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target) {
    const std::size_t common = std::min(source.size(), target.size());
    // With lengths 10 and 7 the count starts at 3, whichever is the longer.
    std::size_t changed = std::max(source.size(), target.size()) - common;
    for (std::size_t i = 0; i < common; ++i) changed += source[i] != target[i];
    return changed;
}

}  // namespace tessaloon::patch
