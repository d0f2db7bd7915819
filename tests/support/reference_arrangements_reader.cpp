/*
 * Turns the JSON text of an arrangements document into an ArrangementTable, or into the first
 * problem met. The document is parsed whole, the root and its version are checked, and each
 * arrangement is then read in order: its number, its 16 entries, its properties. The version
 * decides which field name holds the palette number, and that name is passed down to each cell.
 * Because reading stops at the first problem, the order of the checks decides which message a text
 * with several problems gets.
 */
#include "support/reference_arrangements_reader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "exchange/arrangements_json_format.hpp"
#include "exchange/json_text.hpp"

namespace tessaloon::testing {

using namespace exchange;
using namespace exchange::arrangements_file;

namespace {

using workspace::kEntriesPerArrangement;
using workspace::TilemapEntry;

// These places go into the messages: cell_place(3, 5) is "arrangement 3, cell 5".
std::string arrangement_place(int a) { return "arrangement " + std::to_string(a); }
std::string cell_place(int a, int cell) { return arrangement_place(a) + ", cell " + std::to_string(cell); }

// Reads one member into `out`; the problem names the member and where it is.
Status<> read_number(const Json& object, std::string_view name, std::string_view owner, int largest, int& out) {
    const auto member = object.find(name);
    if (member == object.end()) return fail("lacks " + member_text(name, owner));
    // A number written with a fraction, such as 1.0, is refused too.
    if (!member->is_number_integer()) return fail(member_text(name, owner) + " is not a whole number");
    // Held in 64 bits so that a number too large for int, such as 3000000000, is compared and
    // printed as it stands instead of being cut down first.
    const auto value = member->get<std::int64_t>();
    if (value < 0 || value > largest) {
        return fail(member_text(name, owner) + " is " + std::to_string(value) + "; it takes 0.." +
                    std::to_string(largest));
    }
    out = static_cast<int>(value);
    return {};
}

// Takes only JSON's true and false; 0 and 1 are refused. `out` is left alone on failure.
Status<> read_flag(const Json& object, std::string_view name, std::string_view owner, bool& out) {
    const auto member = object.find(name);
    if (member == object.end()) return fail("lacks " + member_text(name, owner));
    if (!member->is_boolean()) return fail(member_text(name, owner) + " is not true or false");
    out = member->get<bool>();
    return {};
}

// Reads the five members of a cell and packs them into one 16-bit tilemap word.
Status<> read_entry(const Json& json, int a, int cell, std::string_view palette_field, TilemapEntry& out) {
    const std::string owner = cell_place(a, cell);
    if (!json.is_object()) return fail(owner + " is not an object");
    // Comes before the members are read, since read_number would only say that the palette is
    // lacking. When both names are present the old one is ignored, and a version 1 document never
    // gets here because its palette_field is the old name.
    if (palette_field == kPaletteField && !json.contains(kPaletteField) && json.contains(kFirstVersionPaletteField))
        return fail(member_text(kFirstVersionPaletteField, owner) +
                    " is the field of version 1; version 2 names the palette number 0..7 \"palette\" "
                    "(subpalette = palette − 2)");
    int tile = 0;
    int palette = 0;
    bool priority = false;
    bool flip_x = false;
    bool flip_y = false;
    // kTileBits, and kPaletteBits below, serve as the largest number allowed, so a value is known
    // to fit its field before it is packed.
    if (Status<> read = read_number(json, "tile", owner, kTileBits, tile); !read) return read;
    if (Status<> read = read_number(json, palette_field, owner, kPaletteBits, palette); !read) return read;
    if (Status<> read = read_flag(json, "priority", owner, priority); !read) return read;
    if (Status<> read = read_flag(json, "flip_x", owner, flip_x); !read) return read;
    if (Status<> read = read_flag(json, "flip_y", owner, flip_y); !read) return read;
    out = TilemapEntry{static_cast<std::uint16_t>(tile | palette << kPaletteShift | (priority ? kPriorityBit : 0) |
                                                  (flip_x ? kFlipXBit : 0) | (flip_y ? kFlipYBit : 0))};
    return {};
}

// Each pair of digits as a number in base 16; the digits checked one by one first, since the
// conversion would take a sign or stop short.
bool all_hexadecimal_digits(std::string_view digits) {
    // isxdigit is defined only for values of unsigned char and EOF; a plain char from non-ASCII
    // text may be negative, hence the cast.
    return std::ranges::all_of(digits, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

Status<> read_properties(const Json& object, int a, workspace::PropertyBlock& out) {
    const std::string owner = arrangement_place(a);
    const auto member = object.find("properties");
    if (member == object.end()) return fail("lacks " + member_text("properties", owner));
    // One message serves a value that is no string, a wrong length and a wrong digit alike.
    const std::string problem =
        member_text("properties", owner) + " must be 32 hexadecimal digits, two for each of the 16 property bytes";
    if (!member->is_string()) return fail(problem);
    const auto& digits = member->get_ref<const std::string&>();
    if (digits.size() != kPropertyDigits || !all_hexadecimal_digits(digits)) return fail(problem);
    // Digits 2i and 2i + 1 make byte i, so "0A1F..." starts with 0x0A, 0x1F. The length check
    // above keeps the indexes in range; for the last byte the end pointer is at the string's
    // terminator, which operator[] allows.
    for (std::size_t i = 0; i < out.size(); ++i) std::from_chars(&digits[2 * i], &digits[2 * i + 2], out[i], 16);
    return {};
}

// Fills the entries of arrangement `a` in place and appends its properties, so calls must come in
// order of `a` for properties[a] to belong to it.
Status<> read_arrangement(const Json& json, int a, std::string_view palette_field, ArrangementTable& table) {
    const std::string owner = arrangement_place(a);
    if (!json.is_object()) return fail("item " + std::to_string(a) + " of \"arrangements\" is not an object");
    int number = 0;
    if (Status<> read = read_number(json, "number", owner, workspace::kArrangementsPerTileset - 1, number); !read)
        return read;
    // The number must equal the position in the list, which rules out gaps, duplicates and
    // reordering: item 2 numbered 3 is refused.
    if (number != a)
        return fail("item " + std::to_string(a) + " of \"arrangements\" is numbered " + std::to_string(number) +
                    "; arrangements are listed in order from 0");
    const auto entries = json.find("entries");
    if (entries == json.end()) return fail("lacks " + member_text("entries", owner));
    if (!entries->is_array() || entries->size() != kEntriesPerArrangement)
        return fail(member_text("entries", owner) + " must list 16 entries");
    for (int cell = 0; cell < kEntriesPerArrangement; ++cell) {
        TilemapEntry entry;
        if (Status<> read = read_entry((*entries)[std::size_t(cell)], a, cell, palette_field, entry); !read)
            return read;
        // Two bytes per cell, low byte first: arrangement 2, cell 3 is at (2 * 16 + 3) * 2 = 70,
        // and the value 0x1234 is stored as 0x34, 0x12.
        const std::size_t at = (std::size_t(a) * kEntriesPerArrangement + std::size_t(cell)) * 2;
        table.entries[at] = static_cast<std::uint8_t>(entry.value & 0xFF);
        table.entries[at + 1] = static_cast<std::uint8_t>(entry.value >> 8);
    }
    workspace::PropertyBlock block{};
    if (Status<> read = read_properties(json, a, block); !read) return read;
    table.properties.push_back(block);
    return {};
}

// The name of the palette number's field in the file's version.
Result<std::string_view> palette_field_of(const Json& root) {
    // A document without a version is read with the current field name. dump() prints the value as
    // JSON, so a version of any type can be shown in the message.
    const auto version = root.find("version");
    if (version == root.end()) return kPaletteField;
    if (*version == kFirstVersion) return kFirstVersionPaletteField;
    if (*version == kFormatVersion) return kPaletteField;
    return fail("\"version\" is " + version->dump() + "; this program reads arrangements files of version 1 and 2");
}

}  // namespace

Result<ArrangementTable> read_arrangements_document(std::string_view text) {
    const auto parsed = parse_json(text);
    if (!parsed) return Failure{parsed.error()};
    const Json& root = *parsed;
    if (!root.is_object()) return fail("is not a JSON object");
    const auto arrangements = root.find("arrangements");
    if (arrangements == root.end() || !arrangements->is_array()) return fail("lacks the list \"arrangements\"");
    // Checked before the size is narrowed to int and before an item is read. Fewer than 1024 is
    // accepted, and an empty list gives a table with count 0.
    if (arrangements->size() > std::size_t{workspace::kArrangementsPerTileset})
        return fail("lists " + std::to_string(arrangements->size()) + " arrangements; a tileset has 1024");
    // Looked up after the list is checked, so a document wrong in both is reported for its list.
    const auto palette_field = palette_field_of(root);
    if (!palette_field) return Failure{palette_field.error()};
    ArrangementTable table;
    table.count = static_cast<int>(arrangements->size());
    for (int a = 0; a < table.count; ++a) {
        if (Status<> read = read_arrangement((*arrangements)[std::size_t(a)], a, *palette_field, table); !read)
            return Failure{read.error()};
    }
    return table;
}

}  // namespace tessaloon::testing
