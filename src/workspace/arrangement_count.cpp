/*
 * Counts a tileset's arrangements by searching its entry bytes backwards for the last non-zero
 * one.
 */
#include "workspace/arrangement_count.hpp"

#include <algorithm>
#include <iterator>

namespace tessaloon::workspace {

namespace {

constexpr std::size_t kArrangementBytes = std::size_t{kEntriesPerArrangement} * kTilemapEntryBytes;

}  // namespace

int arrangement_count(const Tileset& tileset) {
    const auto& bytes = tileset.arrangements;
    const auto last_non_zero = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0; });
    if (last_non_zero == bytes.rend()) return 0;
    // The distance to rend() is the byte's index plus 1. With 32 bytes per arrangement, index 70
    // lies in arrangement 2, giving 3.
    const auto index = static_cast<std::size_t>(std::distance(last_non_zero, bytes.rend()) - 1);
    return static_cast<int>(index / kArrangementBytes) + 1;
}

}  // namespace tessaloon::workspace
