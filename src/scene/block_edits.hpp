#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "scene/tile_unit.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {

inline constexpr int kCellsPerBlock = workspace::kEntriesPerArrangement;
inline constexpr std::uint16_t kTileNumberBits = 0x1FF;

// The entry naming another tile, its palette, flips, bit 9 and priority kept.
constexpr workspace::TilemapEntry with_tile(workspace::TilemapEntry entry, TileUnit unit) {
    return workspace::TilemapEntry{static_cast<std::uint16_t>((entry.value & ~kTileNumberBits) | unsigned(unit.value))};
}

// Entry `index` of a run of entries as the arrangements hold them, little-endian.
void put_entry(std::span<std::uint8_t> entries, int index, workspace::TilemapEntry entry);

// The block tools' writes, each a record of the open action of `kind` (or an action of its own):
// one tile's 32 bytes, and the entries of the arrangements from `first` on.
void replace_tile(workspace::EditorState& state, workspace::ActionKind kind, workspace::TilesetNumber t,
                  workspace::TileNumber n, std::span<const std::uint8_t, workspace::kTileBytes> bytes);
void replace_entries(workspace::EditorState& state, workspace::ActionKind kind, workspace::TilesetNumber t,
                     workspace::ArrangementNumber first, std::span<const std::uint8_t> entries);

}  // namespace tessaloon::scene
