#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "text/number_text.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_report.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ReportCase {
    const char* name;
    std::vector<std::pair<int, bool>> graphics_flags;      // tileset, flag
    std::vector<std::pair<int, bool>> arrangements_flags;  // tileset, flag
    const char* recompressed_line;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class SaveReportTest : public OpenSaveTest, public ::testing::WithParamInterface<ReportCase> {};

// The report names what went where, in the words and figures of the save itself.
TEST_P(SaveReportTest, NamesTheRecompressedTilesetsAndTheRoomTheyUse) {
    open_sound_rom();
    for (const auto& [t, flag] : GetParam().graphics_flags) tileset(t).graphics_modified = flag;
    for (const auto& [t, flag] : GetParam().arrangements_flags) tileset(t).arrangements_modified = flag;

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    const std::vector<std::string> lines = lines_of(save_result_message(result, folder / "saved.smc"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("Stored from 3A0200 to "));
    EXPECT_EQ(lines[1], GetParam().recompressed_line);

    const std::uint32_t used = result.store_end - rom::kRelocationAreaStart;
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * used / 393216);
    EXPECT_EQ(lines[2], "The re-compressed tilesets use " + with_thousands(used) +
                            " of the relocation area's 393,216 bytes (" + percent + ").");

    // Every arrangement in use has one list word; the blocks take 16 bytes each.
    int list_words = 0;
    for (int t = 0; t < kTilesetCount; ++t) list_words += arrangement_count(tileset(t));
    const int blocks = result.distinct_property_blocks;
    const auto bank_bytes = std::uint32_t(16 * blocks + 2 * list_words);
    std::snprintf(percent, sizeof percent, "%.1f%%", 100.0 * bank_bytes / 65536);
    EXPECT_EQ(lines[3], "The rebuilt property bank uses " + with_thousands(bank_bytes) + " of its 65,536 bytes (" +
                            percent + "): " + with_thousands(std::uint32_t(blocks)) + " distinct blocks and " +
                            with_thousands(std::uint32_t(list_words)) + " list words.");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SaveReportTest,
    ::testing::Values(
        ReportCase{"nothing_flagged", {}, {}, "No tileset was re-compressed."},
        ReportCase{"graphics_of_one_tileset", {{0, true}}, {}, "Re-compressed: 0 - Underworld (graphics)."},
        ReportCase{"arrangements_alone", {}, {{19, true}}, "Re-compressed: 19 - Caves 2 (arrangements)."},
        ReportCase{"in_tileset_order",
                   {{12, true}, {4, true}},
                   {{4, true}},
                   "Re-compressed: 4 - Harrowdene (graphics and arrangements); 12 - Stores 1 (graphics)."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(WithThousands, GroupsDigitsInThrees) {
    EXPECT_EQ(with_thousands(0), "0");
    EXPECT_EQ(with_thousands(999), "999");
    EXPECT_EQ(with_thousands(1000), "1,000");
    EXPECT_EQ(with_thousands(65536), "65,536");
    EXPECT_EQ(with_thousands(393216), "393,216");
    EXPECT_EQ(with_thousands(4194816), "4,194,816");
}

}  // namespace
}  // namespace tessaloon::workspace
