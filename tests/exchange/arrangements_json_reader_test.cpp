// The arrangements reader checks the parser's events as they come; reading the whole document
// and then looking each member up is the plain definition it must match, problem for problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exchange/arrangements_json.hpp"
#include "support/reference_arrangements_reader.hpp"

namespace tessaloon::exchange {
namespace {

using ::testing::HasSubstr;
using workspace::ArrangementNumber;
using workspace::TilemapEntry;
using workspace::TilesetNumber;

// Both readers say the same of `text`: the same problem, or the same table.
void expect_both_readers_agree(const std::string& text) {
    // Each call parses the text afresh, so the two results share nothing. The text is added to a
    // failure because the callers pass many generated variants.
    const auto streamed = read_arrangements_json(text);
    const auto document = testing::read_arrangements_document(text);
    // A fatal failure here leaves this helper but not the calling test. It has to be fatal: when
    // one reader accepts and the other refuses, the lines below would ask one of them for an error
    // or a table it does not hold.
    ASSERT_EQ(streamed.has_value(), document.has_value()) << text;
    if (!streamed) {
        EXPECT_EQ(streamed.error().message, document.error().message) << text;
        return;
    }
    EXPECT_EQ(streamed->count, document->count);
    // Compared with == inside EXPECT_TRUE, so a mismatch reports just false instead of printing
    // both tables.
    EXPECT_TRUE(streamed->entries == document->entries);
    EXPECT_EQ(streamed->properties, document->properties);
}

// As a tilemap word this is 0x8801: tile 1, palette 2 shifted left by 10 (0x0800) and flip_y in
// bit 15 (0x8000).
constexpr std::string_view kEntry = R"({"tile": 1, "palette": 2, "priority": false, "flip_x": false, "flip_y": true})";
// Version 1 spells the palette field "subpalette". A list that is to pass as version 1 needs all
// 16 entries in this form, so it is built with repeated() and not with entries_with(), which fills
// up with kEntry.
constexpr std::string_view kFirstVersionEntry =
    R"({"tile": 1, "subpalette": 3, "priority": false, "flip_x": false, "flip_y": true})";
// The quotes belong to the constant, so that a case can put a bare number such as 12 in the same
// place.
constexpr std::string_view kProperties = R"("00112233445566778899aabbccddeeff")";

// Puts `first` in front and adds count - 1 copies of kEntry, so a wrong entry lands in cell 0. To
// reach a later cell, a case joins entries of its own to a smaller count: three entries and a
// count of 13 make 16.
std::string entries_with(std::string_view first, int count = 16) {
    std::string entries = std::string(first);
    for (int i = 1; i < count; ++i) entries += ", " + std::string(kEntry);
    return entries;
}

// Checks nothing, so a case can pass a number out of range, a wrong count of entries or properties
// of another type.
std::string arrangement(int number, std::string_view entries, std::string_view properties = kProperties) {
    return R"({"number": )" + std::to_string(number) + R"(, "entries": [)" + std::string(entries) +
           R"(], "properties": )" + std::string(properties) + "}";
}

std::string good_arrangement(int number) { return arrangement(number, entries_with(kEntry)); }

// `before` and `after` are pasted in as they stand: `before` has to end with a comma and `after`
// has to begin with one, or the text is a syntax error. They let a case place the version on
// either side of the list.
std::string listing(std::string_view items, std::string_view before = "", std::string_view after = "") {
    return "{" + std::string(before) + R"("arrangements": [)" + std::string(items) + "]" + std::string(after) + "}";
}

// Three pieces of "0" with "," between them give 0,0,0. The depth cases count on the root object
// being level 1: 16 brackets in the version reach level 17 and are refused, while 15 in an unknown
// member reach level 16 and pass.
std::string repeated(std::string_view piece, int times, std::string_view between = "") {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? std::string(between) : "") + std::string(piece);
    return text;
}

// `problem` is matched as a part of the message, so a case can leave out details such as the
// column of a parse error.
struct ReaderCase {
    const char* name;
    std::string text;
    std::string problem;  // empty when the file is read
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const ReaderCase& test, std::ostream* out) { *out << test.name; }

class StreamedReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Many cases hold two problems and fix which is told. A syntax error wins over wrong contents met
// earlier, the count of arrangements (1 + 1024 = 1025) over the version, and the version over the
// entries. Of a repeated member the last counts, even when an earlier one was wrong. Some texts
// just pass a limit: 262,100 zeros leave room for 44 more values and the arrangement's entries
// alone hold 80 fields; "tile" and 64 times "x" make 65 members. The tile 18446744073709551615 is
// reported as -1, its value as a signed 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedReaderTest,
    ::testing::Values(
        ReaderCase{"reads_a_good_file", listing(good_arrangement(0) + ", " + good_arrangement(1)), ""},
        ReaderCase{"an_empty_list_reads", listing(""), ""},
        ReaderCase{"cut_short", listing(good_arrangement(0)).substr(0, 120),
                   "is not valid JSON: parse error at line 1"},
        ReaderCase{"empty_text", "", "is not valid JSON: parse error at line 1, column 1"},
        ReaderCase{"syntax_error_after_a_wrong_entry", listing(arrangement(0, entries_with(R"({"tile": 5000})"))) + "x",
                   "is not valid JSON: parse error at line 1"},
        ReaderCase{"syntax_error_after_a_wrong_version", R"({"version": 9, "arrangements": [}, 1])",
                   "is not valid JSON: parse error at line 1"},
        ReaderCase{"nested_deeper_inside_an_entry",
                   listing(arrangement(0, entries_with(R"({"tile": )" + repeated("[", 14) + repeated("]", 14) + "}"))),
                   "is nested more than 16 levels deep"},
        ReaderCase{"nested_deeper_in_the_version", "{\"version\": " + repeated("[", 16) + repeated("]", 16) + "}",
                   "is nested more than 16 levels deep"},
        ReaderCase{"nested_as_deep_as_allowed_in_an_unknown_member",
                   listing(good_arrangement(0), R"("notes": )" + repeated("[", 15) + repeated("]", 15) + ", "), ""},
        ReaderCase{"more_values_than_allowed",
                   listing(good_arrangement(0), R"("padding": [)" + repeated("0", 262'100, ",") + "], "),
                   "holds more than 262,144 values"},
        ReaderCase{"an_entry_of_more_members_than_allowed",
                   listing(arrangement(0, entries_with(R"({"tile": 1)" + repeated(R"(, "x": 0)", 64) + "}"))),
                   "has an object of more than 64 members"},
        ReaderCase{"list_not_a_list", R"({"arrangements": {}})", "lacks the list \"arrangements\""},
        ReaderCase{"item_not_an_object", listing("5"), "item 0 of \"arrangements\" is not an object"},
        ReaderCase{"later_item_not_an_object", listing(good_arrangement(0) + R"(, "x")"),
                   "item 1 of \"arrangements\" is not an object"},
        ReaderCase{"entries_not_a_list", listing(R"({"number": 0, "entries": {}, "properties": ""})"),
                   "\"entries\" of arrangement 0 must list 16 entries"},
        ReaderCase{"seventeen_entries", listing(arrangement(0, entries_with(kEntry, 17))),
                   "\"entries\" of arrangement 0 must list 16 entries"},
        ReaderCase{"seventeen_entries_one_of_them_wrong", listing(arrangement(0, entries_with("7", 17))),
                   "\"entries\" of arrangement 0 must list 16 entries"},
        ReaderCase{"cell_not_an_object", listing(arrangement(0, entries_with("[1]"))),
                   "arrangement 0, cell 0 is not an object"},
        ReaderCase{"lacks_entries", listing(R"({"number": 0, "properties": ""})"),
                   "lacks \"entries\" of arrangement 0"},
        ReaderCase{"lacks_number", listing(R"({"entries": []})"), "lacks \"number\" of arrangement 0"},
        ReaderCase{"number_beyond_the_last", listing(arrangement(1024, entries_with(kEntry))),
                   "\"number\" of arrangement 0 is 1024; it takes 0..1023"},
        ReaderCase{"number_a_fraction", listing(R"({"number": 0.0})"),
                   "\"number\" of arrangement 0 is not a whole number"},
        ReaderCase{"lacks_properties", listing(R"({"number": 0, "entries": [)" + entries_with(kEntry) + "]}"),
                   "lacks \"properties\" of arrangement 0"},
        ReaderCase{"properties_a_number", listing(arrangement(0, entries_with(kEntry), "12")),
                   "\"properties\" of arrangement 0 must be 32 hexadecimal digits"},
        ReaderCase{"properties_in_capitals",
                   listing(arrangement(0, entries_with(kEntry), R"("00112233445566778899AABBCCDDEEFF")")), ""},
        ReaderCase{"tile_a_text", listing(arrangement(0, entries_with(R"({"tile": "1"})"))),
                   "\"tile\" of arrangement 0, cell 0 is not a whole number"},
        ReaderCase{"tile_a_fraction", listing(arrangement(0, entries_with(R"({"tile": 1.0})"))),
                   "\"tile\" of arrangement 0, cell 0 is not a whole number"},
        ReaderCase{"tile_a_list", listing(arrangement(0, entries_with(R"({"tile": [1]})"))),
                   "\"tile\" of arrangement 0, cell 0 is not a whole number"},
        ReaderCase{"tile_beyond_a_signed_number",
                   listing(arrangement(0, entries_with(R"({"tile": 18446744073709551615})"))),
                   "\"tile\" of arrangement 0, cell 0 is -1; it takes 0..1023"},
        ReaderCase{"flag_null", listing(arrangement(0, entries_with(R"({"tile": 1, "palette": 2, "priority": null})"))),
                   "\"priority\" of arrangement 0, cell 0 is not true or false"},
        ReaderCase{"first_wrong_cell_named",
                   listing(arrangement(0, std::string(kEntry) + R"(, {"tile": 2000}, {"tile": -1})" + ", " +
                                              entries_with(kEntry, 13))),
                   "\"tile\" of arrangement 0, cell 1 is 2000"},
        ReaderCase{"fields_checked_in_their_own_order",
                   listing(arrangement(0, entries_with(R"({"flip_y": 3, "palette": 9, "tile": 1})"))),
                   "\"palette\" of arrangement 0, cell 0 is 9; it takes 0..7"},
        ReaderCase{"the_last_of_a_repeated_member_counts",
                   listing(arrangement(0, entries_with(R"({"tile": 5000, "palette": 2, "priority": false, )"
                                                       R"("flip_x": false, "flip_y": true, "tile": 3})"))),
                   ""},
        ReaderCase{"the_last_list_counts", R"({"arrangements": [5], "arrangements": [)" + good_arrangement(0) + "]}",
                   ""},
        ReaderCase{"the_last_list_counts_when_it_is_no_list",
                   R"({"arrangements": [)" + good_arrangement(0) + R"(], "arrangements": 5})",
                   "lacks the list \"arrangements\""},
        ReaderCase{"the_last_entries_count",
                   listing(R"({"number": 0, "entries": [1], "entries": [)" + entries_with(kEntry) +
                           R"(], "properties": )" + std::string(kProperties) + "}"),
                   ""},
        ReaderCase{"version_one_after_the_list",
                   listing(arrangement(0, repeated(kFirstVersionEntry, 16, ", ")), "", R"(, "version": 1)"), ""},
        ReaderCase{"version_one_after_the_list_with_version_two_fields",
                   listing(good_arrangement(0), "", R"(, "version": 1)"),
                   "lacks \"subpalette\" of arrangement 0, cell 0"},
        ReaderCase{"version_two_after_version_one",
                   listing(good_arrangement(0), R"("version": 1, )", R"(, "version": 2)"), ""},
        ReaderCase{"version_as_a_fraction", listing(good_arrangement(0), R"("version": 2.0, )"), ""},
        ReaderCase{"version_as_a_text", listing(good_arrangement(0), R"("version": "2", )"),
                   "\"version\" is \"2\"; this program reads arrangements files of version 1 and 2"},
        ReaderCase{
            "version_as_an_object", listing(good_arrangement(0), R"("version": {"major": 2, "list": [1, null]}, )"),
            "\"version\" is {\"major\":2,\"list\":[1,null]}; this program reads arrangements files of version 1 and 2"},
        ReaderCase{"version_null", listing(good_arrangement(0), R"("version": null, )"), "\"version\" is null"},
        ReaderCase{"version_checked_before_the_arrangements",
                   listing(arrangement(0, entries_with(R"({"tile": 5000})")), R"("version": 7, )"),
                   "\"version\" is 7; this program reads"},
        ReaderCase{"count_checked_before_the_version", listing("5, " + repeated("{}", 1024, ", "), R"("version": 7, )"),
                   "lists 1025 arrangements; a tileset has 1024"},
        ReaderCase{"count_checked_after_the_list", R"({"arrangements": [)" + repeated("{}", 1025, ", ") + "]}",
                   "lists 1025 arrangements; a tileset has 1024"},
        ReaderCase{"root_a_number", "5", "is not a JSON object"}),
    [](const auto& test) { return std::string(test.param.name); });

// The expected text is checked first and the agreement second, since two readers that share a
// mistake would still agree.
TEST_P(StreamedReaderTest, SaysWhatTheDocumentReaderSays) {
    const auto read = read_arrangements_json(GetParam().text);
    if (GetParam().problem.empty()) {
        // The streamed message is evaluated only when the expectation fails, so error() is not
        // called on a successful read.
        EXPECT_TRUE(read.has_value()) << read.error().message;
    } else {
        // Fatal, because the next line reads the error, which exists only after a refusal.
        ASSERT_FALSE(read.has_value());
        EXPECT_THAT(read.error().message, HasSubstr(GetParam().problem));
    }
    expect_both_readers_agree(GetParam().text);
}

// A small file every bit of whose entries is used, and arrangement 1 all zero.
std::string small_file() {
    auto state = std::make_unique<workspace::EditorState>();
    workspace::Tileset& tileset = state->workspace.tileset(TilesetNumber{3});
    for (int a = 0; a < 3; ++a) {
        // Arrangement 2 is filled after this gap, so the zero arrangement lies between used ones
        // and is not an unused tail.
        if (a == 1) continue;
        for (int cell = 0; cell < 16; ++cell) {
            // The sum can exceed 16 bits and the cast keeps the low ones: arrangement 2, cell 15
            // gives 166217, stored as 0x8949. Cell 6 becomes the position {1, 2}.
            tileset.set_entry(ArrangementNumber{a}, {cell / 4, cell % 4},
                              TilemapEntry{static_cast<std::uint16_t>(a * 0x5A5B + cell * 0x1F3D)});
            // The largest value is 2 * 77 + 15 = 169, so nothing wraps and the bytes differ from
            // cell to cell.
            tileset.properties[std::size_t(a)][std::size_t(cell)] = static_cast<std::uint8_t>(a * 77 + cell);
        }
    }
    return write_arrangements_json(tileset, TilesetNumber{3});
}

TEST(StreamedReaderAgreementTest, AFileCutAnywhereIsRefusedAsTheDocumentReaderRefusesIt) {
    const std::string text = small_file();
    // The whole file must be readable first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_TRUE(read_arrangements_json(text).has_value());
    // The index of the closing brace, past which only line ends follow. Used as the greatest
    // length, it gives a prefix that stops just before the brace. One character more would be a
    // complete document, which is read even without its last line end.
    const std::size_t last_brace = text.find_last_not_of('\n');
    for (std::size_t length = 0; length <= last_brace; ++length) {
        // Names the failing prefix by its length; length 0 is the empty text.
        SCOPED_TRACE(length);
        const std::string cut = text.substr(0, length);
        EXPECT_FALSE(read_arrangements_json(cut).has_value());
        expect_both_readers_agree(cut);
    }
}

TEST(StreamedReaderAgreementTest, AFileWithAnyByteReplacedReadsAsTheDocumentReaderReadsIt) {
    const std::string text = small_file();
    int refused = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // These characters open or close strings, change numbers, upset the nesting or blank out a
        // character. Some results stay valid, such as a digit replaced by 1 or a character
        // replaced by itself, so the loop demands agreement and not refusal.
        for (const char replacement : {'"', '1', '}', '[', ' '}) {
            std::string changed = text;
            changed[at] = replacement;
            SCOPED_TRACE(changed);
            expect_both_readers_agree(changed);
            // Counted over the whole run, because no single replacement is sure to be refused.
            if (!read_arrangements_json(changed).has_value()) ++refused;
        }
    }
    EXPECT_GT(refused, 0) << "the replacements must reach the reader's refusals";
}

}  // namespace
}  // namespace tessaloon::exchange
