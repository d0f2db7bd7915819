#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rom/address.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile.hpp"
#include "workspace/tilemap_entry.hpp"

namespace tessaloon::workspace {

// 1,024 tiles of 32 bytes; only the first kGraphicsStreamLength bytes live in the ROM image.
inline constexpr std::size_t kGraphicsSlotSize = 32768;
// Tiles 0..895 and the first byte of tile 896: what loading decodes and saving encodes.
inline constexpr std::uint32_t kGraphicsStreamLength = 0x7001;
// The whole tiles the graphics stream holds.
inline constexpr int kStoredTileCount = kGraphicsStreamLength / kTileBytes;

inline constexpr int kEntriesPerArrangement = 16;
inline constexpr int kArrangementSide = 4;
inline constexpr int kTilemapEntryBytes = 2;
inline constexpr std::size_t kArrangementsSlotSize =
    std::size_t{kArrangementsPerTileset} * kEntriesPerArrangement * kTilemapEntryBytes;
// The most an arrangement stream may produce.
inline constexpr std::uint32_t kArrangementStreamLimit = 0x8000;

inline constexpr int kPropertyBlockSize = 16;
// The 16 property bytes of one arrangement, byte r × 4 + c for the cell in row r, column c.
using PropertyBlock = std::array<std::uint8_t, kPropertyBlockSize>;

inline constexpr int kCatalogueCapacity = 60;
inline constexpr std::uint32_t kPaletteBytes = 192;

// One of the game's palettes that belongs to a tileset.
struct PaletteCatalogueEntry {
    std::int8_t group = 0;
    std::int8_t index = 0;
    rom::FileOffset offset;
};

struct PaletteCatalogue {
    std::array<PaletteCatalogueEntry, kCatalogueCapacity> entries{};
    std::int32_t count = 0;
};

// One map tileset, decoded and ready to edit.
struct Tileset {
    std::array<std::uint8_t, kGraphicsSlotSize> graphics{};
    // Tilemap entries as 16-bit little-endian words, as the stream holds them.
    std::array<std::uint8_t, kArrangementsSlotSize> arrangements{};
    std::array<PropertyBlock, kArrangementsPerTileset> properties{};
    // A set flag makes the next save re-compress that stream into the relocation area.
    bool graphics_modified = false;
    bool arrangements_modified = false;
    PaletteCatalogue catalogue;

    TileBytes tile(TileNumber n) const {
        return TileBytes(graphics.data() + std::size_t(n.value) * kTileBytes, kTileBytes);
    }
    MutableTileBytes tile(TileNumber n) {
        return MutableTileBytes(graphics.data() + std::size_t(n.value) * kTileBytes, kTileBytes);
    }

    TilemapEntry entry(ArrangementNumber a, CellPosition cell) const {
        const std::size_t at = entry_offset(a, cell);
        return TilemapEntry{static_cast<std::uint16_t>(arrangements[at] | (arrangements[at + 1] << 8))};
    }
    void set_entry(ArrangementNumber a, CellPosition cell, TilemapEntry e) {
        const std::size_t at = entry_offset(a, cell);
        arrangements[at] = static_cast<std::uint8_t>(e.value & 0xFF);
        arrangements[at + 1] = static_cast<std::uint8_t>(e.value >> 8);
    }

private:
    static constexpr std::size_t entry_offset(ArrangementNumber a, CellPosition cell) {
        const auto index = std::size_t(a.value) * kEntriesPerArrangement + std::size_t(cell.row) * kArrangementSide +
                           std::size_t(cell.column);
        return index * kTilemapEntryBytes;
    }
};

struct Workspace {
    std::array<Tileset, kTilesetCount> tilesets{};
    // Set by the first successful open; until then Paint pixel does nothing.
    bool rom_loaded = false;

    Tileset& tileset(TilesetNumber t) { return tilesets[std::size_t(t.value)]; }
    const Tileset& tileset(TilesetNumber t) const { return tilesets[std::size_t(t.value)]; }
};

}  // namespace tessaloon::workspace
