#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/generated_bytes.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_report.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

// What the flagged streams take with each encoder.
struct StreamSizes {
    std::uint32_t greedy = 0;
    std::uint32_t smallest = 0;
};

class SmallestStreamsSaveTest : public OpenSaveTest {
protected:
    std::span<const std::uint8_t> stored_graphics(int t) {
        return std::span<const std::uint8_t>(tileset(t).graphics).first(kGraphicsStreamLength);
    }
    std::span<const std::uint8_t> stored_arrangements(int t) {
        return std::span<const std::uint8_t>(tileset(t).arrangements)
            .first(std::size_t(arrangement_count(tileset(t))) * kEntriesPerArrangement * kTilemapEntryBytes);
    }

    // Graphics and arrangements that the greedy encoder compresses several times worse than
    // the smallest one, in every tileset from `first` on.
    StreamSizes flag_piece_first_tilesets(int first) {
        StreamSizes sizes;
        for (int t = first; t < kTilesetCount; ++t) {
            const auto graphics = testing::piece_first_bytes(kGraphicsStreamLength, std::uint32_t(t));
            std::ranges::copy(graphics, tileset(t).graphics.begin());
            const auto arrangements = testing::piece_first_bytes(tileset(t).arrangements.size(), std::uint32_t(t + 40));
            std::ranges::copy(arrangements, tileset(t).arrangements.begin());
            tileset(t).graphics_modified = tileset(t).arrangements_modified = true;
            for (const auto input : {stored_graphics(t), stored_arrangements(t)}) {
                sizes.greedy += std::uint32_t(greedy_.encode(input, stream_));
                sizes.smallest += std::uint32_t(smallest_.encode(input, stream_));
            }
        }
        state->unsaved_changes = true;
        return sizes;
    }

    // The stored streams, opened again, give back every tileset's data.
    void expect_saved_image_opens_with_the_edits(const std::filesystem::path& saved) {
        auto reopened = std::make_unique<EditorState>();
        ASSERT_EQ(open_rom_image(*reopened, saved).outcome, OpenOutcome::loaded);
        for (int t = 0; t < kTilesetCount; ++t) {
            SCOPED_TRACE(t);
            const Tileset& again = reopened->workspace.tileset(TilesetNumber{t});
            EXPECT_TRUE(std::ranges::equal(std::span(again.graphics).first(kGraphicsStreamLength), stored_graphics(t)));
            EXPECT_EQ(again.arrangements, tileset(t).arrangements);
        }
    }

    std::string stored_to(rom::FileOffset end) {
        char text[64];
        std::snprintf(text, sizeof text, "Stored from 3A0200 to %06X", end.value - 1);
        return text;
    }

private:
    rom::StreamEncoder greedy_;
    rom::SmallestStreamEncoder smallest_;
    std::vector<std::uint8_t> stream_ = std::vector<std::uint8_t>(kLongestSavedStream);
};

TEST_F(SmallestStreamsSaveTest, SavesTheSmallestStreamsWhenOnlyTheyFitAndSaysSo) {
    open_sound_rom();
    const StreamSizes sizes = flag_piece_first_tilesets(0);
    ASSERT_GT(sizes.greedy, rom::kRelocationAreaSize);
    ASSERT_LE(sizes.smallest, rom::kRelocationAreaSize);

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_TRUE(result.fell_back_to_smallest);
    EXPECT_EQ(result.greedy_stream_bytes, sizes.greedy);
    EXPECT_EQ(result.smallest_stream_bytes, sizes.smallest);
    EXPECT_EQ(result.store_end, rom::kRelocationAreaStart + sizes.smallest);
    EXPECT_EQ(save_result_message(result, folder / "saved.smc"),
              stored_to(result.store_end) +
                  "\nThe streams were compressed to their smallest: as usual they would have taken " +
                  std::to_string(sizes.greedy) + " bytes, more than the relocation area's 393216." +
                  saved_report(result));
    EXPECT_FALSE(state->unsaved_changes);
    expect_saved_image_opens_with_the_edits(folder / "saved.smc");
}

TEST_F(SmallestStreamsSaveTest, StoresTheSmallestStreamsWhenAskedEvenWhereTheGreedyOnesFit) {
    open_sound_rom();
    const StreamSizes sizes = flag_piece_first_tilesets(kTilesetCount - 4);
    ASSERT_LE(sizes.greedy, rom::kRelocationAreaSize);

    const SaveResult result = save_rom_image(*state, folder / "saved.smc", StreamCompression::smallest);

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_FALSE(result.fell_back_to_smallest);
    EXPECT_EQ(result.greedy_stream_bytes, 0u);
    EXPECT_EQ(result.store_end, rom::kRelocationAreaStart + sizes.smallest);
    EXPECT_EQ(save_result_message(result, folder / "saved.smc"), stored_to(result.store_end) + saved_report(result));
    expect_saved_image_opens_with_the_edits(folder / "saved.smc");
}

TEST_F(SmallestStreamsSaveTest, StoresTheGreedyStreamsWhereTheyFit) {
    open_sound_rom();
    const StreamSizes sizes = flag_piece_first_tilesets(kTilesetCount - 4);

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_FALSE(result.fell_back_to_smallest);
    EXPECT_EQ(result.smallest_stream_bytes, 0u);
    EXPECT_EQ(result.store_end, rom::kRelocationAreaStart + sizes.greedy);
    EXPECT_EQ(save_result_message(result, folder / "saved.smc"), stored_to(result.store_end) + saved_report(result));
}

}  // namespace
}  // namespace tessaloon::workspace
