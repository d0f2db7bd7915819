#pragma once

#include <array>
#include <cstdint>

#include "rom/game_tables.hpp"
#include "rom/rom_image.hpp"
#include "workspace/relocated_streams.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Every list word there can be: 1,024 arrangements in each of the 20 tilesets.
inline constexpr int kMostPropertyListWords = kTilesetCount * kArrangementsPerTileset;
inline constexpr int kPropertyListWordBytes = 2;

// The property bank as the next save writes it: the distinct property blocks from bank offset 0,
// in the order their contents first occur (tileset by tileset, arrangement by arrangement),
// then each tileset's list of block offsets, one word per arrangement in use.
struct PropertyBankLayout {
    // Each distinct block as the arrangement it first occurs in: tileset × 1,024 + arrangement.
    // The arrays are written before they are read.
    std::array<std::uint16_t, kMostPropertyListWords> block_sources;
    int block_count = 0;
    // The block number of every arrangement in use, the tilesets' lists back to back.
    std::array<std::uint16_t, kMostPropertyListWords> list;
    int list_length = 0;
    std::array<int, kTilesetCount> list_starts{};

    // Open addressing over the blocks found so far: block number + 1, or 0 for a free slot.
    static constexpr std::size_t kSearchSlots = 65536;
    std::array<std::uint16_t, kSearchSlots> search_slots;

    std::uint32_t bytes() const {
        return std::uint32_t(block_count) * kPropertyBlockSize + std::uint32_t(list_length) * kPropertyListWordBytes;
    }
    // Fitting the bank also keeps every block offset within 16 bits: a bank with a list word
    // in it has room for at most 4,095 blocks.
    bool fit() const { return bytes() <= rom::kPropertyBankSize; }
};

void lay_out_property_bank(const Workspace& workspace, const ArrangementCounts& counts, PropertyBankLayout& layout);

// Writes a layout that fits: blocks, lists and the property-list pointers.
void write_property_bank(const Workspace& workspace, const PropertyBankLayout& layout, rom::RomImage& image);

}  // namespace tessaloon::workspace
