/*
 * Picks the leading part of a tileset's buffers that gets encoded; the results are views into the
 * tileset, which has to outlive them.
 */
#include "workspace/stream_inputs.hpp"

namespace tessaloon::workspace {

std::span<const std::uint8_t> graphics_stream_input(const Tileset& tileset) {
    return std::span(tileset.graphics).first(kGraphicsStreamLength);
}

std::span<const std::uint8_t> arrangement_stream_input(const Tileset& tileset, int arrangement_count) {
    return std::span(tileset.arrangements)
        .first(std::size_t(arrangement_count) * kEntriesPerArrangement * kTilemapEntryBytes);
}

}  // namespace tessaloon::workspace
