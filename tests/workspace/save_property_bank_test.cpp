/*
 * Checks how store_workspace lays out the property bank: the distinct 16-byte blocks first, then a
 * list of two-byte block offsets for each tileset. Tests fill the workspace of a fresh
 * EditorState, store it, and read bytes and pointers back from the image. The randomised test
 * compares them with a bank built by plain linear search; the others use layouts small or regular
 * enough to work out by hand. The lists depend on arrangement_count, so that is tested here too,
 * as is the arrangement stream of a tileset that has none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/store_workspace.hpp"

namespace tessaloon::workspace {
namespace {

// The bank as the plain first-match search lays it out: blocks in the order their contents
// first occur, then the lists of block offsets, tileset after tileset.
struct ReferenceBank {
    std::vector<std::uint8_t> bytes;
    // The HiROM address of each tileset's list, in tileset order.
    std::vector<std::uint32_t> list_pointers;
};

ReferenceBank reference_bank(const Workspace& workspace) {
    std::vector<PropertyBlock> blocks;
    std::vector<std::uint16_t> words;
    std::vector<std::size_t> starts;
    for (const Tileset& tileset : workspace.tilesets) {
        // Counted in words, not bytes. A tileset without arrangements adds no words, so the next
        // tileset gets the same start.
        starts.push_back(words.size());
        for (int a = 0; a < arrangement_count(tileset); ++a) {
            const PropertyBlock& block = tileset.properties[std::size_t(a)];
            auto found = std::ranges::find(blocks, block);
            // insert may reallocate, so its returned iterator replaces the old one before the
            // index is taken from it.
            if (found == blocks.end()) found = blocks.insert(blocks.end(), block);
            // A word is the block's byte offset from the start of the bank: the third distinct
            // block gives 32.
            words.push_back(static_cast<std::uint16_t>(16 * (found - blocks.begin())));
        }
    }
    ReferenceBank bank;
    for (const PropertyBlock& block : blocks) bank.bytes.insert(bank.bytes.end(), block.begin(), block.end());
    for (std::uint16_t word : words) {
        bank.bytes.push_back(std::uint8_t(word & 0xFF));
        bank.bytes.push_back(std::uint8_t(word >> 8));
    }
    for (std::size_t start : starts) {
        // The lists follow all the blocks, so no address is known until the first loop has ended.
        // Two blocks and a start of 10 words give D80000 + 32 + 20.
        bank.list_pointers.push_back(rom::kPropertyBankAddress.value + std::uint32_t(16 * blocks.size() + 2 * start));
    }
    return bank;
}

class PropertyBankTest : public ::testing::Test {
protected:
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
    Tileset& tileset(int t) { return state->workspace.tileset(TilesetNumber{t}); }

    // One non-zero entry in arrangement count - 1 makes arrangement_count return `count`, provided
    // no later arrangement has one. A count of 0 changes nothing, so the tileset must already be
    // empty.
    void use_arrangements(int t, int count) {
        if (count > 0) tileset(t).set_entry(ArrangementNumber{count - 1}, CellPosition{1, 2}, TilemapEntry{0x0805});
    }

    std::vector<std::uint8_t> bank_bytes(std::size_t n) const {
        const auto bank = state->image.from(rom::kPropertyBankStart);
        return {bank.begin(), bank.begin() + std::ptrdiff_t(n)};
    }
};

TEST_F(PropertyBankTest, SharesEqualBlocksInFirstOccurrenceOrderAsTheLinearSearchDoes) {
    std::mt19937 rng(7);
    // A few dozen kinds of block, repeated within and across tilesets, and counts of every kind.
    std::vector<PropertyBlock> kinds(40);
    for (auto& kind : kinds) std::ranges::generate(kind, [&] { return std::uint8_t(rng() % 3); });
    for (int t = 0; t < kTilesetCount; ++t) {
        // Tileset 0 is full, tileset 3 is empty, and the others use 1 to 200 arrangements.
        use_arrangements(t, t == 3 ? 0 : t == 0 ? kArrangementsPerTileset : int(rng() % 200) + 1);
        for (auto& block : tileset(t).properties) block = kinds[rng() % kinds.size()];
    }
    // The bank's old contents play no part.
    std::ranges::fill(state->image.from(rom::kPropertyBankStart).first(rom::kPropertyBankSize), 0xEE);

    const StorePlan plan = store_workspace(*state);
    ASSERT_EQ(plan.outcome, StoreOutcome::fits);

    const ReferenceBank expected = reference_bank(state->workspace);
    EXPECT_EQ(bank_bytes(expected.bytes.size()), expected.bytes);
    EXPECT_EQ(plan.property_bank_bytes, expected.bytes.size());
    for (int t = 0; t < kTilesetCount; ++t) {
        EXPECT_EQ(state->image.pointer(rom::kPropertyListPointerTable, t).value, expected.list_pointers[std::size_t(t)])
            << t;
    }
    // Past the lists the bank keeps what it held.
    EXPECT_EQ(state->image.byte(rom::kPropertyBankStart + std::uint32_t(expected.bytes.size())), 0xEE);
}

TEST_F(PropertyBankTest, FullTilesetsOfZeroPropertiesShareOneBlock) {
    for (int t = 0; t < kTilesetCount; ++t) use_arrangements(t, kArrangementsPerTileset);

    const StorePlan plan = store_workspace(*state);

    EXPECT_EQ(plan.distinct_property_blocks, 1);
    // One block and 20 lists of 1,024 words. The words are zero as well, since the only block lies
    // at offset 0.
    const auto bank = bank_bytes(16 + 2 * 20480);
    EXPECT_TRUE(std::ranges::all_of(bank, [](std::uint8_t b) { return b == 0; }));
    for (int t = 0; t < kTilesetCount; ++t) {
        // The first list follows the single block, and each list takes 2,048 bytes, so tileset 2's
        // begins at D81010.
        EXPECT_EQ(state->image.pointer(rom::kPropertyListPointerTable, t).value, 0xD80010u + 2048u * std::uint32_t(t));
    }
}

TEST_F(PropertyBankTest, StoresNoListWordsForArrangementsPastTheCount) {
    use_arrangements(0, 10);
    // An empty arrangement among the used ones still gets its word; properties typed past the
    // count are not kept.
    tileset(0).set_entry(ArrangementNumber{5}, CellPosition{1, 2}, TilemapEntry{0});
    // Only this block and the all-zero one are stored: index 10 lies past tileset 0's count of 10,
    // and tileset 1 has no arrangements at all.
    tileset(0).properties[5] = PropertyBlock{5};
    tileset(0).properties[10] = PropertyBlock{10};
    tileset(1).properties[0] = PropertyBlock{11};

    const StorePlan plan = store_workspace(*state);

    EXPECT_EQ(plan.distinct_property_blocks, 2);
    EXPECT_EQ(plan.property_bank_bytes, 2u * 16 + 2u * 10);
    EXPECT_EQ(state->image.word(rom::kPropertyBankStart + 32 + 2 * 5), 16);
    for (int t = 1; t < kTilesetCount; ++t) {
        // All these lists are empty, so they share the address just past tileset 0's ten words,
        // D80034.
        EXPECT_EQ(state->image.pointer(rom::kPropertyListPointerTable, t).value, 0xD80000u + 32 + 20) << t;
    }
}

// The entries 0x8000 and 0x0100 have a zero low byte, so a count that looked at low bytes alone
// would miss them.
TEST(ArrangementCount, IsOnePastTheLastArrangementWithANonZeroEntry) {
    const struct {
        int arrangement;  // the one given a non-zero entry, or -1 for none
        CellPosition cell;
        std::uint16_t entry;
        int count;
    } cases[] = {
        {-1, {0, 0}, 0, 0},      {0, {0, 0}, 1, 1},       {9, {3, 3}, 0x8000, 10},
        {9, {0, 0}, 0x0100, 10}, {1023, {3, 3}, 1, 1024},
    };
    for (const auto& c : cases) {
        auto tileset = std::make_unique<Tileset>();
        // Property bytes never count.
        tileset->properties[1000] = PropertyBlock{1};
        if (c.arrangement >= 0) tileset->set_entry(ArrangementNumber{c.arrangement}, c.cell, TilemapEntry{c.entry});
        EXPECT_EQ(arrangement_count(*tileset), c.count) << c.arrangement;
    }
}

TEST_F(PropertyBankTest, AFlaggedTilesetWithoutArrangementsStoresALoneEndMarker) {
    tileset(0).arrangements_modified = true;
    const StorePlan plan = store_workspace(*state);
    // The stream is the single byte FF, and the pointer still moves to the start of the relocation
    // area.
    EXPECT_EQ(plan.relocation_bytes, 1u);
    EXPECT_EQ(state->image.byte(rom::kRelocationAreaStart), 0xFF);
    EXPECT_EQ(state->image.pointer(rom::kArrangementPointerTable, 0).value, 0xFA0000u);
}

}  // namespace
}  // namespace tessaloon::workspace
