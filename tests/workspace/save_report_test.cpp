/*
 * Checks the text shown after a successful save, line by line. Each case opens the same sound
 * image, sets modified flags, saves, and compares the whole message with the expected lines. The
 * figures come from actually compressing the image's data, so a change to the encoder or to the
 * synthetic image changes them too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text/number_text.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_report.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

// A final newline yields no extra empty line, while blank lines inside the text are kept and would
// fail the comparison.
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
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// contents.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class SaveReportTest : public OpenSaveTest, public ::testing::WithParamInterface<ReportCase> {};

// The bank is rebuilt from every tileset whatever was flagged: the sound image's properties.
constexpr const char* kBankLine =
    "The rebuilt property bank uses 24,532 of its 65,536 bytes (37.4%): 48 distinct blocks and 11,882 list words.";

// The report names what went where, in the words and figures of the save itself.
TEST_P(SaveReportTest, NamesTheRecompressedTilesetsAndTheRoomTheyUse) {
    open_sound_rom();
    // Flags are set after opening because opening sets them itself.
    for (const auto& [t, flag] : GetParam().graphics_flags) tileset(t).graphics_modified = flag;
    for (const auto& [t, flag] : GetParam().arrangements_flags) tileset(t).arrangements_modified = flag;

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_EQ(lines_of(save_result_message(result, folder / "saved.smc")), GetParam().lines);
}

// The first line gives the first and last byte stored, so 3A0200 to 3A232C is 0x212D = 8,493
// bytes, and an empty store ends one byte before it begins. The bank line adds up as 48 * 16 +
// 11,882 * 2 = 24,532. The last case flags tileset 12 before tileset 4 to show that the report
// follows tileset order, not the order of flagging.
INSTANTIATE_TEST_SUITE_P(
    Flags, SaveReportTest,
    ::testing::Values(
        ReportCase{"nothing_flagged",
                   {},
                   {},
                   {"Stored from 3A0200 to 3A01FF", "No tileset was re-compressed.",
                    "The re-compressed tilesets use 0 of the relocation area's 393,216 bytes (0.0%).", kBankLine}},
        ReportCase{"graphics_of_one_tileset",
                   {{0, true}},
                   {},
                   {"Stored from 3A0200 to 3A232C", "Re-compressed: 0 - Underworld (graphics).",
                    "The re-compressed tilesets use 8,493 of the relocation area's 393,216 bytes (2.2%).", kBankLine}},
        ReportCase{"arrangements_alone",
                   {},
                   {{19, true}},
                   {"Stored from 3A0200 to 3A19BE", "Re-compressed: 19 - Caves 2 (arrangements).",
                    "The re-compressed tilesets use 6,079 of the relocation area's 393,216 bytes (1.5%).", kBankLine}},
        ReportCase{
            "in_tileset_order",
            {{12, true}, {4, true}},
            {{4, true}},
            {"Stored from 3A0200 to 3A5862",
             "Re-compressed: 4 - Harrowdene (graphics and arrangements); 12 - Stores 1 (graphics).",
             "The re-compressed tilesets use 22,115 of the relocation area's 393,216 bytes (5.6%).", kBankLine}}),
    [](const auto& test) { return std::string(test.param.name); });

// The values lie on both sides of the first comma, and 1,000 shows that a group of zeros keeps all
// three digits.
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
