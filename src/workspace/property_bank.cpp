/*
 * Packs the tilesets' property blocks into one bank in which equal blocks are stored once.
 * lay_out_property_bank numbers the distinct blocks and lists the number each arrangement uses;
 * write_property_bank then puts blocks, lists and pointers into the image. The layout names a
 * block by the arrangement it came from and holds no copy, so the workspace must not change
 * between the two calls.
 */
#include "workspace/property_bank.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace tessaloon::workspace {

namespace {

static_assert(PropertyBankLayout::kSearchSlots >= 2 * kMostPropertyListWords,
              "the block search stays at most half full");
static_assert(kMostPropertyListWords < 0xFFFF, "block numbers + 1 fit the 16-bit search slots");

const PropertyBlock& block_at(const Workspace& workspace, std::uint16_t source) {
    return workspace.tilesets[source / kArrangementsPerTileset].properties[source % kArrangementsPerTileset];
}

// The hash only decides where the search begins. Block numbers follow the order of first
// occurrence, so the bank's bytes do not depend on it.
std::size_t slot_for(const PropertyBlock& block) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, block.data(), sizeof low);
    std::memcpy(&high, block.data() + sizeof low, sizeof high);
    std::uint64_t h = (low ^ (high * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h & (PropertyBankLayout::kSearchSlots - 1));
}

// The number of the block equal to this one, stored now if no earlier arrangement had it.
std::uint16_t block_number_of(const Workspace& workspace, std::uint16_t source, PropertyBankLayout& layout) {
    const PropertyBlock& block = block_at(workspace, source);
    // The walk wraps at the table's end and stops at an equal block or a free slot, which a
    // half-full table always has. The first block gets number 0 and its slot holds 1; an equal
    // block later finds that 1 and gets number 0 again.
    for (std::size_t slot = slot_for(block);; slot = (slot + 1) & (PropertyBankLayout::kSearchSlots - 1)) {
        const std::uint16_t held = layout.search_slots[slot];
        if (held == 0) {
            const auto number = static_cast<std::uint16_t>(layout.block_count++);
            layout.block_sources[number] = source;
            layout.search_slots[slot] = static_cast<std::uint16_t>(number + 1);
            return number;
        }
        const auto number = static_cast<std::uint16_t>(held - 1);
        if (block_at(workspace, layout.block_sources[number]) == block) return number;
    }
}

// The lists follow the last block: with 3 blocks and a list start of 5 words, the address is 3
// blocks and 10 bytes past the bank's.
rom::HiromAddress list_address(const PropertyBankLayout& layout, int t) {
    return rom::HiromAddress{rom::kPropertyBankAddress.value + std::uint32_t(layout.block_count) * kPropertyBlockSize +
                             std::uint32_t(layout.list_starts[std::size_t(t)]) * kPropertyListWordBytes};
}

}  // namespace

void lay_out_property_bank(const Workspace& workspace, const ArrangementCounts& counts, PropertyBankLayout& layout) {
    // Of the large arrays only the slots need clearing; the others are read only below their
    // counts.
    layout.search_slots.fill(0);
    layout.block_count = 0;
    layout.list_length = 0;
    for (int t = 0; t < kTilesetCount; ++t) {
        layout.list_starts[std::size_t(t)] = layout.list_length;
        for (int a = 0; a < counts[std::size_t(t)]; ++a) {
            const auto source = static_cast<std::uint16_t>(t * kArrangementsPerTileset + a);
            layout.list[std::size_t(layout.list_length++)] = block_number_of(workspace, source, layout);
        }
    }
}

void write_property_bank(const Workspace& workspace, const PropertyBankLayout& layout, rom::RomImage& image) {
    assert(layout.fit());
    rom::FileOffset at = rom::kPropertyBankStart;
    // Blocks go out in number order, so block j lies j × kPropertyBlockSize bytes into the bank,
    // which is the offset the list words give.
    for (int j = 0; j < layout.block_count; ++j) {
        const PropertyBlock& block = block_at(workspace, layout.block_sources[std::size_t(j)]);
        std::ranges::copy(block, image.from(at).begin());
        at = at + kPropertyBlockSize;
    }
    for (int n = 0; n < layout.list_length; ++n) {
        image.set_word(at, static_cast<std::uint16_t>(layout.list[std::size_t(n)] * kPropertyBlockSize));
        at = at + kPropertyListWordBytes;
    }
    for (int t = 0; t < kTilesetCount; ++t) {
        image.set_pointer(rom::kPropertyListPointerTable, t, list_address(layout, t));
    }
}

}  // namespace tessaloon::workspace
