/*
 * Follows a tileset's arrangements through the whole exchange: written as JSON, read back into a
 * table, and applied to an editor state. The written bytes are compared with a document built
 * separately through the JSON library, so the writer is not judged by the reader alone. Reading is
 * checked by round trips and by a table of refused texts with the message each must give. Applying
 * is checked through the counts of changes it returns and the flags it raises. Tests that need
 * existing data call fill_arrangements first, and what they expect depends on its ten
 * arrangements.
 */
#include "exchange/arrangements_json.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "exchange/import_report.hpp"
#include "exchange/json_text.hpp"
#include "workspace/arrangement_count.hpp"

namespace tessaloon::exchange {
namespace {

using ::testing::HasSubstr;
using workspace::ArrangementNumber;
using workspace::TilemapEntry;
using workspace::TilesetNumber;

// The number shows up in the written head as "tileset": 6, which one test looks for.
constexpr TilesetNumber kTileset{6};

class ArrangementsJsonTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so changes and raised flags do not carry over
    // from one test to the next.
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();
    workspace::Tileset& tileset() { return state->workspace.tileset(kTileset); }

    // Arrangements 0..9 in use, every bit of an entry set somewhere (bit 9 and priority too),
    // arrangement 5 all zero among them, and property bytes beyond the count.
    void fill_arrangements() {
        for (int a = 0; a < 10; ++a) {
            // The gap stays inside the used range: arrangement 9 is filled later, so the count is
            // still 10 and the file has to list arrangement 5 as well.
            if (a == 5) continue;
            for (int cell = 0; cell < 16; ++cell) {
                // The mask keeps 16 bits: arrangement 9, cell 15 gives 102594, which becomes
                // 0x90C2.
                const auto value = static_cast<std::uint16_t>((a * 0x1357 + cell * 0x0F1D) & 0xFFFF);
                tileset().set_entry(ArrangementNumber{a}, {cell / 4, cell % 4}, TilemapEntry{value});
                // The high digit is the arrangement and the low one the cell, so arrangement 3,
                // cell 10 holds 0x3A and a misplaced byte shows where it came from.
                tileset().properties[std::size_t(a)][std::size_t(cell)] = static_cast<std::uint8_t>(a * 16 + cell);
            }
        }
        // Sets all fields to their largest values in the last cell in use: tile 1023, palette 7
        // and the three flags.
        tileset().set_entry(ArrangementNumber{9}, {3, 3}, TilemapEntry{0xFFFF});
        // Block 700 is past the count of 10, so it does not get into the file. The applying test
        // uses it to see that such blocks are left alone.
        tileset().properties[700].fill(0xAB);
    }

    // Leaves out the version; the reader then expects the field "palette", as in version 2.
    std::string json_with(std::string_view arrangement_zero) {
        return std::string(R"({"arrangements": [)") + std::string(arrangement_zero) + "]}";
    }
};

constexpr std::string_view kEntry = R"({"tile": 1, "palette": 2, "priority": false, "flip_x": false, "flip_y": true})";

// `first_entry` goes to cell 0 and `other_entries` to the other 15. A version 1 file has to pass
// both, because the default filler has the version 2 field. `properties` brings its own quotes.
std::string arrangement_with(std::string_view first_entry,
                             std::string_view properties = "\"00112233445566778899aabbccddeeff\"", int number = 0,
                             std::string_view other_entries = kEntry) {
    std::string entries = std::string(first_entry);
    for (int i = 1; i < 16; ++i) entries += ", " + std::string(other_entries);
    return R"({"number": )" + std::to_string(number) + R"(, "entries": [)" + entries + R"(], "properties": )" +
           std::string(properties) + "}";
}

TEST_F(ArrangementsJsonTest, TheArrangementsASaveWritesComeBackWithEveryBitAndTheirProperties) {
    fill_arrangements();
    const std::string text = write_arrangements_json(tileset(), kTileset);
    const auto table = read_arrangements_json(text);
    ASSERT_TRUE(table.has_value()) << table.error().message;
    EXPECT_EQ(table.value().count, 10);
    // Compares the full table and not just the ten arrangements read, so those past the count must
    // match the tileset too.
    EXPECT_TRUE(table.value().entries == tileset().arrangements);
    // Properties come back only for the arrangements listed. The size is settled first because the
    // comparison below runs over the table's blocks and would accept a shorter list.
    ASSERT_EQ(table.value().properties.size(), 10u);
    EXPECT_TRUE(
        std::equal(table.value().properties.begin(), table.value().properties.end(), tileset().properties.begin()));
}

// The file as a JSON library writes the document: each arrangement dumped compactly on a line
// of its own under the indented head. The writer writes it directly; its bytes must not drift.
std::string arrangements_json_through_a_document(const workspace::Tileset& tileset, TilesetNumber t) {
    const int count = workspace::arrangement_count(tileset);
    // The indented head is put together by hand, since one dump of the library is either compact
    // or indented throughout.
    std::string text = "{\n  \"format\": " + Json("tessaloon arrangements").dump() + ",\n  \"version\": 2" +
                       ",\n  \"tileset\": " + std::to_string(t.value) + ",\n  \"arrangements\": [";
    for (int a = 0; a < count; ++a) {
        Json entries = Json::array();
        for (int cell = 0; cell < 16; ++cell) {
            const std::uint16_t value = tileset.entry(ArrangementNumber{a}, {cell / 4, cell % 4}).value;
            // Takes the word apart by masks: 0xE923 gives tile 0x123 (291), palette 2 and three
            // true flags. The members must stay in this order in the dump; sorted names would put
            // "flip_x" first and the bytes would differ.
            entries.push_back(Json{{"tile", value & 0x3FF},
                                   {"palette", (value >> 10) & 7},
                                   {"priority", (value & 0x2000) != 0},
                                   {"flip_x", (value & 0x4000) != 0},
                                   {"flip_y", (value & 0x8000) != 0}});
        }
        std::string digits;
        for (const std::uint8_t byte : tileset.properties[std::size_t(a)]) {
            // Two digits and the closing zero. The padding in %02x keeps a byte such as 0x0A at
            // "0a"; without it the text would fall short of 32 digits.
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", byte);
            digits += pair;
        }
        // The comma is written before each item but the first, so none is left after the last.
        // `entries` may be moved from because each pass builds a new one.
        text += (a == 0 ? "\n    " : ",\n    ") +
                Json{{"number", a}, {"entries", std::move(entries)}, {"properties", digits}}.dump();
    }
    // With no arrangements the list closes on the line where it opened, as "[]".
    return text + (count == 0 ? "]\n}\n" : "\n  ]\n}\n");
}

TEST_F(ArrangementsJsonTest, TheFileIsWhatTheDocumentDumpsByteForByte) {
    // Compared before anything is filled in, then with ten arrangements and then with the whole
    // tileset.
    EXPECT_EQ(write_arrangements_json(tileset(), kTileset), arrangements_json_through_a_document(tileset(), kTileset));
    fill_arrangements();
    EXPECT_EQ(write_arrangements_json(tileset(), kTileset), arrangements_json_through_a_document(tileset(), kTileset));
    for (int a = 0; a < workspace::kArrangementsPerTileset; ++a) {
        for (int cell = 0; cell < 16; ++cell) {
            // Keeps the low 16 bits, so arrangement 1, cell 1 gives 0x117F0 and stores 0x17F0.
            const auto value = static_cast<std::uint16_t>((a * 0x9E37 + cell * 0x79B9) & 0xFFFF);
            tileset().set_entry(ArrangementNumber{a}, {cell / 4, cell % 4}, TilemapEntry{value});
            tileset().properties[std::size_t(a)][std::size_t(cell)] = static_cast<std::uint8_t>(a + cell * 17);
        }
    }
    // The data is still that of kTileset; 19 goes only into the head, where it tries a number of
    // two digits.
    EXPECT_EQ(write_arrangements_json(tileset(), TilesetNumber{19}),
              arrangements_json_through_a_document(tileset(), TilesetNumber{19}));
}

TEST_F(ArrangementsJsonTest, AVersionOneFileReadsItsSubpaletteFieldAsThePaletteNumber) {
    const std::string entry = R"({"tile": 1, "subpalette": 3, "priority": false, "flip_x": false, "flip_y": true})";
    const auto table =
        read_arrangements_json(R"({"version": 1, "arrangements": [)" +
                               arrangement_with(entry, "\"00112233445566778899aabbccddeeff\"", 0, entry) + "]}");
    ASSERT_TRUE(table.has_value()) << table.error().message;
    // The table holds each entry with its low byte first, here 0x01 and 0x8C. Subpalette 3 lands
    // unchanged in the palette bits: 3 << 10 is 0x0C00, with tile 1 and flip_y making 0x8C01.
    EXPECT_EQ(table.value().entries[0] | table.value().entries[1] << 8, 0x8C01);
}

TEST_F(ArrangementsJsonTest, AnEntryIsWrittenWithItsFieldsDecoded) {
    // 0xE923: tile 0x123 with bit 9 clear, palette number 2, priority, both flips.
    tileset().set_entry(ArrangementNumber{0}, {0, 0}, TilemapEntry{0xE923});
    tileset().properties[0][0] = 0xFE;
    const std::string text = write_arrangements_json(tileset(), kTileset);
    EXPECT_THAT(
        text,
        HasSubstr(R"({"number":0,"entries":[{"tile":291,"palette":2,"priority":true,"flip_x":true,"flip_y":true},)"));
    // One byte gives two digits, so 0xFE is followed by 30 zeros for the other 15 bytes.
    EXPECT_THAT(text, HasSubstr(R"("properties":"fe000000000000000000000000000000"})"));
    EXPECT_THAT(text, HasSubstr("\"tileset\": 6"));
    EXPECT_THAT(text, HasSubstr("\"version\": 2"));
}

TEST_F(ArrangementsJsonTest, ApplyingChangesOnlyWhatDiffersAndFlagsOnlyChangedEntries) {
    fill_arrangements();
    auto table = read_arrangements_json(write_arrangements_json(tileset(), kTileset)).value();
    // The table equals the state, so nothing may be counted or flagged. This also needs
    // fill_arrangements to leave both flags down.
    EXPECT_FALSE(apply_arrangements(*state, kTileset, table).any());
    EXPECT_FALSE(tileset().arrangements_modified);
    EXPECT_FALSE(state->unsaved_changes);

    // Flipping a bit is sure to make the byte differ from the state, whatever it held.
    table.properties[3][0] ^= 1;
    table.properties[5][9] ^= 1;
    const ArrangementChanges properties_only = apply_arrangements(*state, kTileset, table);
    EXPECT_EQ(properties_only.properties, 2);
    EXPECT_EQ(properties_only.entries, 0);
    EXPECT_EQ(properties_only.count_before, 10);
    EXPECT_EQ(properties_only.count_after, 10);
    // Changed properties make the state unsaved but do not mark the arrangements as modified; that
    // flag waits for a changed entry.
    EXPECT_FALSE(tileset().arrangements_modified);
    EXPECT_TRUE(state->unsaved_changes);
    EXPECT_EQ(tileset().properties[700][0], 0xAB) << "a block no save stores keeps its bytes";

    // Byte 2 is the low byte of cell 1, as an entry takes two bytes. The earlier property changes
    // are already in the state, so this is the only difference left.
    table.entries[2] ^= 1;
    EXPECT_EQ(apply_arrangements(*state, kTileset, table).entries, 1);
    EXPECT_TRUE(tileset().arrangements_modified);
    EXPECT_EQ(tileset().entry(ArrangementNumber{0}, {0, 1}).value & 0xFF, table.entries[2]);
}

TEST_F(ArrangementsJsonTest, FewerArrangementsLeaveTheRestEmptyAndSaySo) {
    fill_arrangements();
    const auto table = read_arrangements_json(json_with(arrangement_with(kEntry)));
    ASSERT_TRUE(table.has_value()) << table.error().message;
    const ArrangementChanges changes = apply_arrangements(*state, kTileset, table.value());
    // Arrangements 1 to 9 are dropped and show only in the count, not among the changed ones.
    // Arrangement 0 is the one changed, in its entries and in its properties.
    EXPECT_EQ(arrangement_changes_text(changes),
              "10 arrangements → 1, entries of 1 arrangement changed, properties of 1 arrangement changed");
    EXPECT_EQ(workspace::arrangement_count(tileset()), 1);
    // 0x8801 is kEntry packed: flip_y 0x8000, palette 2 << 10, tile 1.
    EXPECT_EQ(tileset().entry(ArrangementNumber{0}, {0, 0}), TilemapEntry{0x8801});
}

struct RefusedTable {
    const char* name;
    std::string text;
    std::string problem;
};

void PrintTo(const RefusedTable& test, std::ostream* out) { *out << test.name; }

class RefusedTableTest : public ::testing::TestWithParam<RefusedTable> {};

// The cases below are built outside any fixture object, so they cannot use json_with.
std::string listing(const std::string& arrangement) { return R"({"arrangements": [)" + arrangement + "]}"; }

// Each text is meant to reach one particular check. 1e999999 is well-formed but too large for a
// double, so it is refused while parsing. The property text ending in "xx" has the right 32
// characters and fails on its digits alone. A version 1 field in a version 2 file gets a message
// explaining the renaming, while the opposite mix is told only as a lacking field. The
// out-of-order case lists a single arrangement, numbered 1 at position 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTableTest,
    ::testing::Values(
        RefusedTable{"bad_json", "{\"arrangements\": [\n  {\"number\": 0,, }]}",
                     "is not valid JSON: parse error at line 2"},
        RefusedTable{"not_an_object", "[1, 2]", "is not a JSON object"},
        RefusedTable{"number_beyond_a_double", "{\"arrangements\": [1e999999]}", "is not valid JSON: number overflow"},
        RefusedTable{"no_list", "{}", "lacks the list \"arrangements\""},
        RefusedTable{"tile_out_of_range",
                     listing(arrangement_with(
                         R"({"tile": 1024, "palette": 2, "priority": false, "flip_x": false, "flip_y": true})")),
                     "\"tile\" of arrangement 0, cell 0 is 1024; it takes 0..1023"},
        RefusedTable{"palette_out_of_range",
                     listing(arrangement_with(
                         R"({"tile": 1, "palette": 8, "priority": false, "flip_x": false, "flip_y": true})")),
                     "\"palette\" of arrangement 0, cell 0 is 8; it takes 0..7"},
        RefusedTable{"version_one_field_in_version_two",
                     R"({"version": 2, "arrangements": [)" +
                         arrangement_with(
                             R"({"tile": 1, "subpalette": 2, "priority": false, "flip_x": false, "flip_y": true})") +
                         "]}",
                     "\"subpalette\" of arrangement 0, cell 0 is the field of version 1; version 2 names the "
                     "palette number 0..7 \"palette\" (subpalette = palette − 2)"},
        RefusedTable{"version_two_field_in_version_one",
                     R"({"version": 1, "arrangements": [)" + arrangement_with(kEntry) + "]}",
                     "lacks \"subpalette\" of arrangement 0, cell 0"},
        RefusedTable{"version_three", R"({"version": 3, "arrangements": []})",
                     "\"version\" is 3; this program reads arrangements files of version 1 and 2"},
        RefusedTable{"negative_tile",
                     listing(arrangement_with(
                         R"({"tile": -1, "palette": 2, "priority": false, "flip_x": false, "flip_y": true})")),
                     "\"tile\" of arrangement 0, cell 0 is -1"},
        RefusedTable{
            "flip_not_a_flag",
            listing(arrangement_with(R"({"tile": 1, "palette": 2, "priority": false, "flip_x": 1, "flip_y": true})")),
            "\"flip_x\" of arrangement 0, cell 0 is not true or false"},
        RefusedTable{"missing_field",
                     listing(arrangement_with(R"({"tile": 1, "palette": 2, "priority": false, "flip_x": false})")),
                     "lacks \"flip_y\" of arrangement 0, cell 0"},
        RefusedTable{"short_properties", listing(arrangement_with(kEntry, "\"0011\"")),
                     "\"properties\" of arrangement 0 must be 32 hexadecimal digits"},
        RefusedTable{"properties_not_hex", listing(arrangement_with(kEntry, "\"0011223344556677889900aabbccddxx\"")),
                     "\"properties\" of arrangement 0 must be 32 hexadecimal digits"},
        RefusedTable{"out_of_order", listing(arrangement_with(kEntry, "\"00112233445566778899aabbccddeeff\"", 1)),
                     "item 0 of \"arrangements\" is numbered 1; arrangements are listed in order from 0"},
        RefusedTable{"fifteen_entries", listing(R"({"number": 0, "entries": [], "properties": ""})"),
                     "\"entries\" of arrangement 0 must list 16 entries"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(RefusedTableTest, SaysWhatIsWrongAndWhere) {
    const auto read = read_arrangements_json(GetParam().text);
    // Fatal, since the message can be read only from a refusal.
    ASSERT_FALSE(read.has_value());
    EXPECT_THAT(read.error().message, HasSubstr(GetParam().problem));
}

TEST(ArrangementsJsonLimitsTest, MoreArrangementsThanATilesetHasAreRefused) {
    std::string text = R"({"arrangements": [)";
    // The empty objects lack all their members, so the expected message also shows that the count
    // is judged before the contents.
    for (int a = 0; a < 1025; ++a) text += (a ? ", " : "") + std::string("{}");
    const auto read = read_arrangements_json(text + "]}");
    EXPECT_THAT(read.error().message, HasSubstr("lists 1025 arrangements; a tileset has 1024"));
}

}  // namespace
}  // namespace tessaloon::exchange
