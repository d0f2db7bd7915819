/*
 * Turns tile and arrangement numbers into byte ranges of the workspace's graphics and arrangement
 * stores, and passes the new bytes on to replace_bytes as records of the given kind of action.
 */
#include "scene/block_edits.hpp"

namespace tessaloon::scene {

namespace {

constexpr auto kTileBytes = std::uint32_t(workspace::kTileBytes);
constexpr auto kArrangementBytes = std::uint32_t(kCellsPerBlock * workspace::kTilemapEntryBytes);

}  // namespace

// The index is not checked: the run must have room for the entry's two bytes. Entry value 0x1234
// is stored as 0x34, 0x12.
void put_entry(std::span<std::uint8_t> entries, int index, workspace::TilemapEntry entry) {
    const auto at = std::size_t(index) * workspace::kTilemapEntryBytes;
    entries[at] = static_cast<std::uint8_t>(entry.value & 0xFF);
    entries[at + 1] = static_cast<std::uint8_t>(entry.value >> 8);
}

void replace_tile(workspace::EditorState& state, workspace::ActionKind kind, workspace::TilesetNumber t,
                  workspace::TileNumber n, std::span<const std::uint8_t, workspace::kTileBytes> bytes) {
    workspace::replace_bytes(
        state, kind, {workspace::ByteStore::graphics, t, std::uint32_t(n.value) * kTileBytes, kTileBytes}, bytes);
}

void replace_entries(workspace::EditorState& state, workspace::ActionKind kind, workspace::TilesetNumber t,
                     workspace::ArrangementNumber first, std::span<const std::uint8_t> entries) {
    // The length comes from the span, so one record can cover several arrangements in a row.
    workspace::replace_bytes(state, kind,
                             {workspace::ByteStore::arrangements, t, std::uint32_t(first.value) * kArrangementBytes,
                              std::uint32_t(entries.size())},
                             entries);
}

}  // namespace tessaloon::scene
