/*
 * Fills tilesets with data that the greedy encoder packs badly, saves them, and compares the
 * result, the message and the stored bytes with sizes and forms worked out here by running both
 * encoders on the same input. Each test opens a ROM, then calls flag_piece_first_tilesets, which
 * edits the shared editor state and returns the forms of each edited stream. For a save that falls
 * back, streams_in_smallest_form chooses the expected mix of the two forms. The edited state also
 * serves afterwards as the reference for a saved image that is opened again.
 */
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/generated_bytes.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/encoding_pool.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_report.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

// What the flagged streams take with each encoder, in all and one by one in the order the
// relocation area holds them, with each stream's two forms.
struct StreamSizes {
    // Each total is the sum of the lengths in its vector. Index k means the same stream in both
    // vectors: a tileset's graphics come at an even k and its arrangements at the next odd one.
    std::uint32_t greedy = 0;
    std::uint32_t smallest = 0;
    std::vector<std::vector<std::uint8_t>> greedy_forms;
    std::vector<std::vector<std::uint8_t>> smallest_forms;
};

// The rule a save that falls back follows, worked out plainly: the longest greedy streams
// (the earlier one of two as long) take their smallest form one by one until all fit.
std::vector<bool> streams_in_smallest_form(const StreamSizes& sizes) {
    // Stream numbers are sorted rather than the forms, so the result can be indexed in storage
    // order.
    std::vector<std::size_t> order(sizes.greedy_forms.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // The sort has to be stable: with stream numbers starting in ascending order, equal lengths
    // keep the earlier stream first, which settles ties.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return sizes.greedy_forms[a].size() > sizes.greedy_forms[b].size();
    });
    std::vector<bool> smallest(order.size(), false);
    std::size_t length = sizes.greedy;
    // The test comes before each swap, so a total that fits already leaves every stream greedy.
    // For example, 400000 bytes with a longest stream of 30000 that shrinks to 9000 gives 379000,
    // which is within 393216, and the loop stops after one swap. If the total never fits, all
    // streams end up marked.
    for (const std::size_t k : order) {
        if (length <= rom::kRelocationAreaSize) break;
        smallest[k] = true;
        length = length - sizes.greedy_forms[k].size() + sizes.smallest_forms[k].size();
    }
    return smallest;
}

class SmallestStreamsSaveTest : public OpenSaveTest {
protected:
    // The stream covers only the first kGraphicsStreamLength bytes of the graphics. The span
    // points into the current state, so it must not be kept once that state is replaced.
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
            // The second argument is t for graphics and t + 40 for arrangements, so no number is
            // used twice over the 20 tilesets.
            const auto graphics = testing::piece_first_bytes(kGraphicsStreamLength, std::uint32_t(t));
            std::ranges::copy(graphics, tileset(t).graphics.begin());
            const auto arrangements = testing::piece_first_bytes(tileset(t).arrangements.size(), std::uint32_t(t + 40));
            std::ranges::copy(arrangements, tileset(t).arrangements.begin());
            tileset(t).graphics_modified = tileset(t).arrangements_modified = true;
            // Graphics before arrangements, tileset by tileset, is the order in which the expected
            // relocation area is later put together; swapping them would break the byte
            // comparison.
            for (const auto input : {stored_graphics(t), stored_arrangements(t)}) {
                // Both encoders write into the same stream_ buffer, so the greedy form must be
                // copied out before the second encode overwrites it.
                const std::size_t greedy = greedy_.encode(input, stream_);
                sizes.greedy_forms.emplace_back(stream_.begin(), stream_.begin() + std::ptrdiff_t(greedy));
                const std::size_t smallest = smallest_.encode(input, stream_);
                sizes.smallest_forms.emplace_back(stream_.begin(), stream_.begin() + std::ptrdiff_t(smallest));
                sizes.greedy += std::uint32_t(greedy);
                sizes.smallest += std::uint32_t(smallest);
            }
        }
        // Set by hand because the data was edited directly; a test can then see that a successful
        // save clears it.
        state->unsaved_changes = true;
        return sizes;
    }

    // The stored streams, opened again, give back every tileset's data.
    void expect_saved_image_opens_with_the_edits(const std::filesystem::path& saved) {
        // A second state is opened, so that nothing compared can be left over from the edited one.
        auto reopened = std::make_unique<EditorState>();
        ASSERT_EQ(open_rom_image(*reopened, saved).outcome, OpenOutcome::loaded);
        for (int t = 0; t < kTilesetCount; ++t) {
            SCOPED_TRACE(t);
            const Tileset& again = reopened->workspace.tileset(TilesetNumber{t});
            // Graphics are compared only over the part that is stored, arrangements over their
            // whole array.
            EXPECT_TRUE(std::ranges::equal(std::span(again.graphics).first(kGraphicsStreamLength), stored_graphics(t)));
            EXPECT_EQ(again.arrangements, tileset(t).arrangements);
        }
    }

    // `end` is the offset just past the last stored byte, while the message names the last byte
    // itself: an end of 3A1200 gives "to 3A11FF".
    std::string stored_to(rom::FileOffset end) {
        char text[64];
        std::snprintf(text, sizeof text, "Stored from 3A0200 to %06X", end.value - 1);
        return text;
    }

private:
    rom::StreamEncoder greedy_;
    rom::SmallestStreamEncoder smallest_;
    // Sized once for the longest stream and then reused; the encoders' return values, not its
    // size, tell how much of it is valid.
    std::vector<std::uint8_t> stream_ = std::vector<std::uint8_t>(kLongestSavedStream);
};

TEST_F(SmallestStreamsSaveTest, SavesTheSmallestStreamsOfTheLongestWhenOnlyThenTheyFitAndSaysSo) {
    open_sound_rom();
    const StreamSizes sizes = flag_piece_first_tilesets(0);
    // Together these two checks make the fallback both necessary and able to succeed.
    ASSERT_GT(sizes.greedy, rom::kRelocationAreaSize);
    ASSERT_LE(sizes.smallest, rom::kRelocationAreaSize);
    const std::vector<bool> in_smallest_form = streams_in_smallest_form(sizes);
    const auto smallest_count = int(std::ranges::count(in_smallest_form, true));
    // More than one stream is needed to exercise the order of choice, and fewer than all 40 to
    // show that the save stops as soon as the rest fit.
    ASSERT_GT(smallest_count, 1);
    ASSERT_LT(smallest_count, 40) << "the fixture should need only some streams at their smallest";

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_TRUE(result.fell_back_to_smallest);
    EXPECT_EQ(result.streams, 40);
    EXPECT_EQ(result.smallest_streams, smallest_count);
    EXPECT_EQ(result.greedy_stream_bytes, sizes.greedy);
    // The forms are joined without gaps in storage order, not in order of length, so a wrong
    // choice of even one stream shows up in the bytes.
    std::vector<std::uint8_t> expected_area;
    for (std::size_t k = 0; k < in_smallest_form.size(); ++k) {
        const auto& form = in_smallest_form[k] ? sizes.smallest_forms[k] : sizes.greedy_forms[k];
        expected_area.insert(expected_area.end(), form.begin(), form.end());
    }
    // In a fallback this field holds the length of the whole mixed area, greedy streams included,
    // not just of those in their smallest form.
    EXPECT_EQ(result.smallest_stream_bytes, expected_area.size());
    EXPECT_EQ(result.store_end, rom::kRelocationAreaStart + std::uint32_t(expected_area.size()));
    const auto saved = file_bytes(folder / "saved.smc");
    ASSERT_EQ(saved.size(), rom::kRomImageSize);
    EXPECT_TRUE(std::ranges::equal(std::span(saved).subspan(rom::kRelocationAreaStart.value, expected_area.size()),
                                   expected_area));
    EXPECT_EQ(save_result_message(result, folder / "saved.smc"),
              stored_to(result.store_end) + "\nThe longest " + std::to_string(smallest_count) +
                  " of the 40 streams were compressed to their smallest: as usual they would have taken " +
                  std::to_string(sizes.greedy) + " bytes, more than the relocation area's 393216." +
                  saved_report(result));
    EXPECT_FALSE(state->unsaved_changes);
    expect_saved_image_opens_with_the_edits(folder / "saved.smc");
}

// The pool encodes as wide as the CPUs the process may use; which streams a save puts at their
// smallest, and so every byte it writes, must not depend on that.
TEST_F(SmallestStreamsSaveTest, ASaveOnOneCpuWritesTheSameBytesAsOnAll) {
    // Each save starts from a new state with the same edits, so the inputs are equal and no
    // encoder pool held in the state's store_scratch passes from one save to the next.
    const auto save_as = [&](StreamCompression compression, const std::string& name) {
        state = std::make_unique<EditorState>();
        open_sound_rom();
        flag_piece_first_tilesets(0);
        return save_rom_image(*state, folder / name, compression).outcome;
    };
    for (const StreamCompression compression : {StreamCompression::greedy, StreamCompression::smallest}) {
        SCOPED_TRACE(compression == StreamCompression::greedy ? "falling back" : "asked for the smallest");
        // A failed ASSERT inside the thread only leaves the lambda. The value then stays empty,
        // and the comparison after the join ends the test.
        std::optional<SaveOutcome> on_one;
        // On Linux, pid 0 means the calling thread, and threads it starts inherit its mask.
        // Narrowing a short-lived thread therefore leaves the test's main thread with all its CPUs
        // for the second save.
        std::thread([&] {
            cpu_set_t one;
            CPU_ZERO(&one);
            ASSERT_EQ(::sched_getaffinity(0, sizeof one, &one), 0);
            // The lowest CPU of the current mask is taken, since CPU 0 may be barred to the
            // process, for instance in a container, and asking for it would then fail.
            int first = 0;
            while (!CPU_ISSET(first, &one)) ++first;
            CPU_ZERO(&one);
            CPU_SET(first, &one);
            ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
            ASSERT_EQ(usable_cpu_count(), 1u);
            on_one = save_as(compression, "one.smc");
        }).join();
        ASSERT_EQ(on_one, SaveOutcome::saved);
        ASSERT_EQ(save_as(compression, "all.smc"), SaveOutcome::saved);
        // The pool has at most 8 threads: 4 usable CPUs give 4, and 32 give 8.
        EXPECT_EQ(state->store_scratch.encoders.pool.threads(), std::size_t{std::min(usable_cpu_count(), 8u)});
        EXPECT_EQ(file_bytes(folder / "one.smc"), file_bytes(folder / "all.smc"));
    }
}

TEST_F(SmallestStreamsSaveTest, StoresTheSmallestStreamsWhenAskedEvenWhereTheGreedyOnesFit) {
    open_sound_rom();
    // Only the last four tilesets are edited, which makes eight streams.
    const StreamSizes sizes = flag_piece_first_tilesets(kTilesetCount - 4);
    // With the greedy streams fitting, only the request itself can lead to the smallest forms.
    ASSERT_LE(sizes.greedy, rom::kRelocationAreaSize);

    const SaveResult result = save_rom_image(*state, folder / "saved.smc", StreamCompression::smallest);

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_FALSE(result.fell_back_to_smallest);
    // The greedy total is reported only when the save falls back; here it stays zero, and the
    // message has no sentence about the longest streams.
    EXPECT_EQ(result.greedy_stream_bytes, 0u);
    EXPECT_EQ(result.store_end, rom::kRelocationAreaStart + sizes.smallest);
    EXPECT_EQ(save_result_message(result, folder / "saved.smc"), stored_to(result.store_end) + saved_report(result));
    expect_saved_image_opens_with_the_edits(folder / "saved.smc");
}

// The counterpart of the test above with the same edits: the default compression keeps the greedy
// forms, and the total for the smallest ones stays zero.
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
