/*
 * Exercises save_rom_image from an opened or blank EditorState through to the file on disk. Tests
 * edit or flag tilesets, save, and check the image in memory, the written file and the SaveResult
 * with its message against one another. Some reopen the file to show that the edits survive. The
 * refusal tests record the image, the target file and the folder before the save and compare them
 * afterwards. measure_save is held to the same figures as the save it predicts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/generated_bytes.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/save_usage.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::build_synthetic_rom;
using tessaloon::testing::ImageSize;
using tessaloon::testing::SyntheticRom;

// Without a newline, find returns npos and substr yields the whole text.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }
const std::filesystem::path kSavedName = "saved.smc";

// Turns a pointer as the game stores it into a position in the file: FA0000 becomes 3A0200.
std::uint32_t file_offset_of(std::uint32_t pointer) { return rom::to_file_offset(rom::HiromAddress{pointer}).value; }

// Decodes the stream a pointer names in the image; the stream's length, end marker included.
std::uint32_t expect_stream_decodes_to(const rom::RomImage& image, std::uint32_t pointer,
                                       std::span<const std::uint8_t> expected) {
    // One buffer size serves graphics and arrangement streams alike. Both checks below are
    // EXPECTs, since a function that returns a value cannot use ASSERT.
    std::vector<std::uint8_t> decoded(kArrangementStreamLimit, 0);
    const auto result = rom::decode_stream_with_length(image.from(rom::FileOffset{file_offset_of(pointer)}), decoded,
                                                       kArrangementStreamLimit);
    EXPECT_EQ(result.produced, static_cast<std::int32_t>(expected.size()));
    EXPECT_TRUE(std::ranges::equal(std::span(decoded).first(expected.size()), expected));
    // Callers add this to the stream's address to find where the next one must begin.
    return result.stream_length;
}

class SaveTest : public OpenSaveTest {
protected:
    SaveResult save(const std::string& name = "saved.smc") { return save_rom_image(*state, folder / name); }

    // Only the leading kGraphicsStreamLength bytes of a tileset's graphics go into its stream.
    std::span<const std::uint8_t> stored_graphics(int t) {
        return std::span<const std::uint8_t>(tileset(t).graphics).first(kGraphicsStreamLength);
    }
    // The stream stops after the last arrangement in use: a count of 10 gives the entries of
    // arrangements 0 to 9, empty ones among them included.
    std::span<const std::uint8_t> stored_arrangements(int t) {
        return std::span<const std::uint8_t>(tileset(t).arrangements)
            .first(std::size_t(arrangement_count(tileset(t))) * kEntriesPerArrangement * kTilemapEntryBytes);
    }
};

TEST_F(SaveTest, WithNothingFlaggedStoresNoStreamButRebuildsTheBank) {
    open_sound_rom();
    const SyntheticRom& rom = sound_rom();

    const SaveResult result = save();

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    // Nothing was stored, so the last byte named is the one before the start.
    EXPECT_EQ(first_line(save_result_message(result, kSavedName)), "Stored from 3A0200 to 3A01FF");
    for (int t = 0; t < kTilesetCount; ++t) {
        EXPECT_EQ(state->image.pointer(rom::kGraphicsPointerTable, t).value,
                  rom.tilesets[std::size_t(t)].graphics_pointer);
        EXPECT_EQ(state->image.pointer(rom::kArrangementPointerTable, t).value,
                  rom.tilesets[std::size_t(t)].arrangement_pointer);
    }
    // The synthetic bank gives every tileset a full list; the rebuilt one only the arrangements
    // in use, none for a tileset without arrangements.
    const auto list = [&](int t) { return state->image.pointer(rom::kPropertyListPointerTable, t).value; };
    // Were tileset 1 full, the next check could not tell the rebuilt list from the synthetic one.
    ASSERT_LT(rom.tilesets[1].arrangement_count, kArrangementsPerTileset);
    // Lists lie back to back with two bytes a word, so the gap between two pointers is the length
    // of the first list.
    EXPECT_EQ(list(2) - list(1), 2u * std::uint32_t(rom.tilesets[1].arrangement_count));
    // An empty list takes no room, so the next tileset's list starts at the same address.
    EXPECT_EQ(list(tessaloon::testing::kNoArrangementsTileset), list(tessaloon::testing::kNoArrangementsTileset + 1));
    EXPECT_TRUE(std::ranges::equal(file_bytes(folder / "saved.smc"), state->image.bytes()));
}

TEST_F(SaveTest, StoresTheFlaggedStreamsBackToBackInTilesetOrder) {
    open_sound_rom();
    const struct {
        int tileset;
        bool graphics;
        bool arrangements;
    } flagged[] = {{0, true, false}, {4, true, true}, {9, false, true}, {19, true, false}};
    // Both flags are assigned, so a false here also clears whatever opening had set.
    for (const auto& f : flagged) {
        tileset(f.tileset).graphics_modified = f.graphics;
        tileset(f.tileset).arrangements_modified = f.arrangements;
    }

    const SaveResult result = save();
    ASSERT_EQ(result.outcome, SaveOutcome::saved);

    // The expected address of the next stream. It advances by each decoded stream's length, so a
    // gap, an overlap or a wrong order makes the next pointer check fail. Within a tileset the
    // graphics come before the arrangements.
    std::uint32_t next = rom::to_hirom_address(rom::kRelocationAreaStart).value;
    EXPECT_EQ(next, 0xFA0000u);
    for (const auto& f : flagged) {
        SCOPED_TRACE(f.tileset);
        if (f.graphics) {
            EXPECT_EQ(state->image.pointer(rom::kGraphicsPointerTable, f.tileset).value, next);
            next += expect_stream_decodes_to(state->image, next, stored_graphics(f.tileset));
        }
        if (f.arrangements) {
            EXPECT_EQ(state->image.pointer(rom::kArrangementPointerTable, f.tileset).value, next);
            next += expect_stream_decodes_to(state->image, next, stored_arrangements(f.tileset));
        }
    }
    // store_end is one past the last byte stored, while the message names the last byte itself,
    // hence the - 1 below.
    EXPECT_EQ(result.store_end.value, file_offset_of(next));
    char expected[64];
    std::snprintf(expected, sizeof expected, "Stored from 3A0200 to %06X", file_offset_of(next) - 1);
    EXPECT_EQ(first_line(save_result_message(result, kSavedName)), expected);
    // Unflagged tilesets keep their streams where they were.
    EXPECT_EQ(state->image.pointer(rom::kGraphicsPointerTable, 9).value, sound_rom().tilesets[9].graphics_pointer);
    // Saving leaves the flags set: the streams now live where every save rewrites.
    EXPECT_TRUE(tileset(4).graphics_modified && tileset(4).arrangements_modified);
}

TEST_F(SaveTest, ASavedImageOpensAgainWithTheEditsAndTheRelocatedTilesetsFlagged) {
    open_sound_rom();
    tileset(2).graphics[100] ^= 0x5A;
    tileset(2).graphics_modified = true;
    // An entry in the last arrangement raises the tileset's count to 1,024, so its whole
    // arrangement data must survive the round trip.
    tileset(6).set_entry(ArrangementNumber{1023}, CellPosition{3, 3}, TilemapEntry{0x1DFF});
    tileset(6).arrangements_modified = true;
    // No flag is set for this edit: the bank is rebuilt on every save, so a change to properties
    // alone still reaches the file.
    tileset(11).properties[3] = PropertyBlock{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    state->unsaved_changes = true;
    ASSERT_EQ(save().outcome, SaveOutcome::saved);
    EXPECT_FALSE(state->unsaved_changes);

    auto reopened = std::make_unique<EditorState>();
    ASSERT_EQ(open_rom_image(*reopened, folder / "saved.smc").outcome, OpenOutcome::loaded);
    EXPECT_TRUE(std::ranges::equal(reopened->image.bytes(), state->image.bytes()));
    for (int t = 0; t < kTilesetCount; ++t) {
        SCOPED_TRACE(t);
        const Tileset& again = reopened->workspace.tileset(TilesetNumber{t});
        EXPECT_TRUE(std::ranges::equal(std::span(again.graphics).first(kGraphicsStreamLength), stored_graphics(t)));
        EXPECT_EQ(again.arrangements, tileset(t).arrangements);
        const int count = arrangement_count(tileset(t));
        // The bank holds no list words past the count, so blocks beyond it cannot come back and
        // are not compared.
        EXPECT_TRUE(
            std::equal(again.properties.begin(), again.properties.begin() + count, tileset(t).properties.begin()));
        // Opening flags just the two streams that the save moved into the relocation area; the
        // other tilesets stay unflagged.
        EXPECT_EQ(again.graphics_modified, t == 2);
        EXPECT_EQ(again.arrangements_modified, t == 6);
        EXPECT_EQ(again.catalogue.count, tileset(t).catalogue.count);
    }
}

TEST_F(SaveTest, AThreeMegabyteImageIsSavedAsFourMegabytes) {
    // The relocation area starts at 3A0200, beyond the end of a three-megabyte image, so this
    // stream can only be stored once the image has been expanded.
    const SyntheticRom rom = build_synthetic_rom({.size = ImageSize::three_megabytes, .seed = 5});
    ASSERT_EQ(open_rom_image(*state, write_rom(rom)).outcome, OpenOutcome::loaded);
    tileset(0).graphics_modified = true;

    const SaveResult result = save();
    ASSERT_EQ(result.outcome, SaveOutcome::saved);

    const auto saved = file_bytes(folder / "saved.smc");
    ASSERT_EQ(saved.size(), rom::kRomImageSize);
    // Past the stored stream the expansion's page marks remain.
    for (std::uint32_t at = result.store_end.value; at < rom::kRomImageSize; ++at) {
        // The marks are a 02 in the last byte of each 256-byte page, with zeros between. ASSERT
        // stops at the first wrong byte instead of reporting thousands.
        ASSERT_EQ(saved[at], (at & 0xFF) == 0xFF ? 0x02 : 0x00) << at;
    }
}

TEST_F(SaveTest, TwoSavesInARowWriteTheSameFile) {
    open_sound_rom();
    // The second save starts from an image the first has already changed, with these streams in
    // the relocation area and their flags still set. Equal files show that the result does not
    // depend on what an earlier save left there.
    for (int t = 0; t < kTilesetCount; t += 3) tileset(t).graphics_modified = tileset(t).arrangements_modified = true;
    ASSERT_EQ(save("first.smc").outcome, SaveOutcome::saved);
    ASSERT_EQ(save("second.smc").outcome, SaveOutcome::saved);
    EXPECT_EQ(file_bytes(folder / "first.smc"), file_bytes(folder / "second.smc"));
}

TEST_F(SaveTest, BeforeAnyOpenWritesZerosAndEmptyPropertyLists) {
    // No image has been opened, so the workspace has no arrangements and the bank gets neither
    // blocks nor list words.
    const SaveResult result = save();
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_EQ(first_line(save_result_message(result, kSavedName)), "Stored from 3A0200 to 3A01FF");

    auto saved = file_bytes(folder / "saved.smc");
    ASSERT_EQ(saved.size(), rom::kRomImageSize);
    for (int t = 0; t < kTilesetCount; ++t) {
        const auto at = rom::kPropertyListPointerTable.value + std::uint32_t(t * rom::kPointerSize);
        // Pointers are stored low byte first. With nothing in the bank, each list starts at the
        // bank's own start.
        EXPECT_EQ(saved[at] | saved[at + 1] << 8 | saved[at + 2] << 16 | saved[at + 3] << 24, 0xD80000) << t;
        // Clearing each checked pointer lets one test below show that all other bytes are zero.
        std::fill_n(saved.begin() + at, rom::kPointerSize, 0);
    }
    EXPECT_TRUE(std::ranges::all_of(saved, [](std::uint8_t b) { return b == 0; }));
}

// What must stay as it was when a save is refused.
struct Untouched {
    std::unique_ptr<rom::RomImage> image;
    std::vector<std::uint8_t> file;
    std::vector<std::filesystem::path> folder;
};

// Directory iteration has no fixed order, so the names are sorted to make two listings comparable.
// A file left behind or removed by a refused save then shows up.
std::vector<std::filesystem::path> listing(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path());
    std::ranges::sort(names);
    return names;
}

class RefusedSaveTest : public SaveTest {
protected:
    // Call this after writing the existing file and before saving. The image is copied, so later
    // changes to the state do not reach the note.
    Untouched take_note(const std::filesystem::path& existing) {
        return {std::make_unique<rom::RomImage>(state->image), file_bytes(existing), listing(folder.path())};
    }
    // The caller must have set unsaved_changes before the save, since a refusal has to leave it
    // set.
    void expect_untouched(const Untouched& before, const std::filesystem::path& existing) {
        EXPECT_TRUE(std::ranges::equal(state->image.bytes(), before.image->bytes()));
        EXPECT_EQ(file_bytes(existing), before.file);
        EXPECT_TRUE(state->unsaved_changes);
        EXPECT_EQ(listing(folder.path()), before.folder);
    }
};

TEST_F(RefusedSaveTest, RefusesStreamsThatOverflowTheRelocationAreaEvenAtTheirSmallestAndWritesNothing) {
    open_sound_rom();
    rom::StreamEncoder greedy;
    rom::SmallestStreamEncoder smallest;
    std::vector<std::uint8_t> stream(kLongestSavedStream);
    std::uint32_t greedy_bytes = 0;
    std::uint32_t smallest_bytes = 0;
    for (int t = 0; t < kTilesetCount; ++t) {
        const auto noise = tessaloon::testing::noise_bytes(kGraphicsSlotSize, std::uint32_t(t));
        std::ranges::copy(noise, tileset(t).graphics.begin());
        tileset(t).graphics_modified = true;
        // Both encoders write into the same buffer, as only the lengths matter. The greedy total
        // appears in the message; the smallest total decides whether the streams fit.
        greedy_bytes += static_cast<std::uint32_t>(greedy.encode(stored_graphics(t), stream));
        smallest_bytes += static_cast<std::uint32_t>(smallest.encode(stored_graphics(t), stream));
    }
    // The refusal is only certain if the streams overflow even at their smallest.
    ASSERT_GT(smallest_bytes, rom::kRelocationAreaSize);
    state->unsaved_changes = true;
    const auto existing = write_rom(sound_rom(), "existing.smc");
    const Untouched before = take_note(existing);

    const SaveResult result = save_rom_image(*state, existing);

    ASSERT_EQ(result.outcome, SaveOutcome::streams_do_not_fit);
    // The overflow is counted from the smallest streams, not from the greedy ones.
    EXPECT_EQ(result.overflow_bytes, smallest_bytes - rom::kRelocationAreaSize);
    EXPECT_EQ(save_result_message(result, kSavedName),
              "The changed tilesets do not fit into the relocation area: they need " +
                  std::to_string(smallest_bytes - rom::kRelocationAreaSize) +
                  " bytes more than its 393216. Their streams take " + std::to_string(greedy_bytes) + " bytes, and " +
                  std::to_string(smallest_bytes) + " compressed to their smallest. Nothing was saved.");
    expect_untouched(before, existing);
    // Measuring gives the full size needed even when it exceeds the area.
    EXPECT_EQ(measure_save(*state).relocation_bytes, smallest_bytes);
}

// Every tileset uses all 1,024 arrangements, so the lists take 40,960 bytes and leave room for
// exactly 1,536 blocks.
struct BankCase {
    // At 1,536 blocks the bank holds 24,576 + 40,960 = 65,536 bytes, exactly its size. One block
    // more is 16 bytes too many.
    int distinct_blocks;
    bool fits;
};

std::string bank_case_name(const BankCase& test) {
    return std::to_string(test.distinct_blocks) + (test.fits ? "BlocksFit" : "BlocksDoNotFit");
}

void PrintTo(const BankCase& test, std::ostream* out) { *out << bank_case_name(test); }

class PropertyBankLimitTest : public RefusedSaveTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(PropertyBankLimitTest, SavesOnlyWhatFitsTheBank) {
    for (int t = 0; t < kTilesetCount; ++t) {
        // A non-zero entry in arrangement 1023 gives every tileset the full count of 1,024.
        tileset(t).set_entry(ArrangementNumber{1023}, CellPosition{0, 0}, TilemapEntry{1});
    }
    // Block 0 is the all-zero one that every other arrangement keeps.
    for (int i = 1; i < GetParam().distinct_blocks; ++i) {
        // Block i goes to the i-th arrangement counted across all tilesets, and its first two
        // bytes hold i, so no two are equal. Block 1536 is {0, 6, 1} in arrangement 512 of tileset
        // 1.
        PropertyBlock& block =
            tileset(i / kArrangementsPerTileset).properties[std::size_t(i % kArrangementsPerTileset)];
        block = {std::uint8_t(i), std::uint8_t(i >> 8), 1};
    }
    state->unsaved_changes = true;
    // The target's old contents are no ROM image, so any write by a refused save would show.
    const auto existing = write_file(std::vector<std::uint8_t>(1000, 0xEE), "existing.smc");
    const Untouched before = take_note(existing);

    const SaveResult result = save_rom_image(*state, existing);

    // Measured after the save, and for refused cases too: the usage is reported in full even when
    // the bank cannot hold it.
    const SaveUsage usage = measure_save(*state);
    EXPECT_EQ(usage.distinct_property_blocks, GetParam().distinct_blocks);
    EXPECT_EQ(usage.property_bank_bytes, std::uint32_t(16 * GetParam().distinct_blocks + 2 * 20480));
    if (GetParam().fits) {
        EXPECT_EQ(result.outcome, SaveOutcome::saved);
        // With 1,536 blocks the last list begins at D8F800, and its 2,048 bytes end exactly at the
        // end of the bank.
        EXPECT_EQ(state->image.pointer(rom::kPropertyListPointerTable, 19).value,
                  0xD80000u + 16u * std::uint32_t(GetParam().distinct_blocks) + 2u * 19 * kArrangementsPerTileset);
    } else {
        ASSERT_EQ(result.outcome, SaveOutcome::properties_do_not_fit);
        EXPECT_EQ(result.overflow_bytes, usage.property_bank_bytes - rom::kPropertyBankSize);
        EXPECT_EQ(save_result_message(result, kSavedName),
                  "The property blocks and lists do not fit into the property bank: they need " +
                      std::to_string(result.overflow_bytes) + " bytes more than its 65536. Nothing was saved.");
        expect_untouched(before, existing);
    }
}

// The first two cases differ by a single block at the limit. The third gives every arrangement its
// own block, far past the 4,096 whose offsets fit in a two-byte list word.
INSTANTIATE_TEST_SUITE_P(AroundTheBanksEnd, PropertyBankLimitTest,
                         ::testing::Values(BankCase{1536, true}, BankCase{1537, false}, BankCase{20480, false}),
                         [](const auto& test) { return bank_case_name(test.param); });

TEST_F(SaveTest, MeasuringTheNextSaveChangesNothing) {
    open_sound_rom();
    for (int t = 0; t < kTilesetCount; t += 2) tileset(t).graphics_modified = true;
    tileset(5).arrangements_modified = true;
    const auto image_before = std::make_unique<rom::RomImage>(state->image);

    // Measured before saving, so the checks below compare a prediction with what the save then
    // does.
    const SaveUsage usage = measure_save(*state);

    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), image_before->bytes()));
    EXPECT_TRUE(tileset(0).graphics_modified && !tileset(1).graphics_modified && tileset(5).arrangements_modified);
    const SaveResult result = save();
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    // The relocation area is filled from its start without gaps, so the distance to store_end is
    // the total length of the streams.
    EXPECT_EQ(usage.relocation_bytes, result.store_end - rom::kRelocationAreaStart);
    // Tileset 0's list directly follows the blocks, so its distance from the bank's start gives
    // the number of blocks stored, 16 bytes each.
    const auto first_list = file_offset_of(state->image.pointer(rom::kPropertyListPointerTable, 0).value);
    EXPECT_EQ(first_list - rom::kPropertyBankStart.value, 16u * std::uint32_t(usage.distinct_property_blocks));
}

}  // namespace
}  // namespace tessaloon::workspace
