#include "exchange/arrangements_json.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "exchange/json_text.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::kArrangementSide;
using workspace::kEntriesPerArrangement;
using workspace::TilemapEntry;

constexpr std::string_view kFormatName = "tessaloon arrangements";
// Version 1 named the 3-bit palette number "subpalette", the word the editor uses for
// palette number − 2; version 2 names it "palette". A file without a version is read as the
// current one.
constexpr int kFirstVersion = 1;
constexpr int kFormatVersion = 2;
constexpr std::string_view kPaletteField = "palette";
constexpr std::string_view kFirstVersionPaletteField = "subpalette";

// The tile number as the hardware reads it, bits 0..9: the editor draws bits 0..8, and bit 9
// rides along so that no entry loses a bit on its way through a file.
constexpr std::uint16_t kTileBits = 0x3FF;
constexpr int kPaletteShift = 10;
constexpr std::uint16_t kPaletteBits = 7;
constexpr std::uint16_t kPriorityBit = 0x2000;
constexpr std::uint16_t kFlipXBit = 0x4000;
constexpr std::uint16_t kFlipYBit = 0x8000;
constexpr int kPropertyDigits = 2 * workspace::kPropertyBlockSize;

// The file is written directly rather than built as a document and dumped: the same bytes, in
// a fraction of the time. Each arrangement is one line, its members in this order, as compact
// as a JSON library writes them.
void append_number(std::string& text, unsigned value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

void append_flag(std::string& text, std::string_view member, bool value) {
    text += ",\"";
    text += member;
    text += "\":";
    text += value ? "true" : "false";
}

void append_entry(std::string& text, TilemapEntry entry) {
    text += "{\"tile\":";
    append_number(text, entry.value & kTileBits);
    text += ",\"";
    text += kPaletteField;
    text += "\":";
    append_number(text, (entry.value >> kPaletteShift) & kPaletteBits);
    append_flag(text, "priority", (entry.value & kPriorityBit) != 0);
    append_flag(text, "flip_x", (entry.value & kFlipXBit) != 0);
    append_flag(text, "flip_y", (entry.value & kFlipYBit) != 0);
    text += '}';
}

void append_property_digits(std::string& text, const workspace::PropertyBlock& block) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    for (const std::uint8_t byte : block) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
}

void append_arrangement(std::string& text, const workspace::Tileset& tileset, int a) {
    text += "{\"number\":";
    append_number(text, unsigned(a));
    text += ",\"entries\":[";
    for (int cell = 0; cell < kEntriesPerArrangement; ++cell) {
        if (cell != 0) text += ',';
        append_entry(text, tileset.entry(workspace::ArrangementNumber{a},
                                         {cell / kArrangementSide, cell % kArrangementSide}));
    }
    text += "],\"properties\":\"";
    append_property_digits(text, tileset.properties[std::size_t(a)]);
    text += "\"}";
}

std::string arrangement_place(int a) { return "arrangement " + std::to_string(a); }
std::string cell_place(int a, int cell) { return arrangement_place(a) + ", cell " + std::to_string(cell); }

// Reads one member into `out`; the problem names the member and where it is.
Status<> read_number(const Json& object, std::string_view name, std::string_view owner, int largest, int& out) {
    const auto member = object.find(name);
    if (member == object.end()) return fail("lacks " + member_text(name, owner));
    if (!member->is_number_integer()) return fail(member_text(name, owner) + " is not a whole number");
    const auto value = member->get<std::int64_t>();
    if (value < 0 || value > largest) {
        return fail(member_text(name, owner) + " is " + std::to_string(value) + "; it takes 0.." +
                    std::to_string(largest));
    }
    out = static_cast<int>(value);
    return {};
}

Status<> read_flag(const Json& object, std::string_view name, std::string_view owner, bool& out) {
    const auto member = object.find(name);
    if (member == object.end()) return fail("lacks " + member_text(name, owner));
    if (!member->is_boolean()) return fail(member_text(name, owner) + " is not true or false");
    out = member->get<bool>();
    return {};
}

Status<> read_entry(const Json& json, int a, int cell, std::string_view palette_field, TilemapEntry& out) {
    const std::string owner = cell_place(a, cell);
    if (!json.is_object()) return fail(owner + " is not an object");
    if (palette_field == kPaletteField && !json.contains(kPaletteField) && json.contains(kFirstVersionPaletteField))
        return fail(member_text(kFirstVersionPaletteField, owner) +
                    " is the field of version 1; version 2 names the palette number 0..7 \"palette\" "
                    "(subpalette = palette − 2)");
    int tile = 0;
    int palette = 0;
    bool priority = false;
    bool flip_x = false;
    bool flip_y = false;
    if (Status<> read = read_number(json, "tile", owner, kTileBits, tile); !read) return read;
    if (Status<> read = read_number(json, palette_field, owner, kPaletteBits, palette); !read) return read;
    if (Status<> read = read_flag(json, "priority", owner, priority); !read) return read;
    if (Status<> read = read_flag(json, "flip_x", owner, flip_x); !read) return read;
    if (Status<> read = read_flag(json, "flip_y", owner, flip_y); !read) return read;
    out = TilemapEntry{static_cast<std::uint16_t>(tile | palette << kPaletteShift | (priority ? kPriorityBit : 0) |
                                                  (flip_x ? kFlipXBit : 0) | (flip_y ? kFlipYBit : 0))};
    return {};
}

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

Status<> read_properties(const Json& object, int a, workspace::PropertyBlock& out) {
    const std::string owner = arrangement_place(a);
    const auto member = object.find("properties");
    if (member == object.end()) return fail("lacks " + member_text("properties", owner));
    const std::string problem =
        member_text("properties", owner) + " must be 32 hexadecimal digits, two for each of the 16 property bytes";
    if (!member->is_string()) return fail(problem);
    const auto& digits = member->get_ref<const std::string&>();
    if (digits.size() != kPropertyDigits) return fail(problem);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto high = hex_digit(digits[2 * i]);
        const auto low = hex_digit(digits[2 * i + 1]);
        if (!high || !low) return fail(problem);
        out[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return {};
}

Status<> read_arrangement(const Json& json, int a, std::string_view palette_field, ArrangementTable& table) {
    const std::string owner = arrangement_place(a);
    if (!json.is_object()) return fail("item " + std::to_string(a) + " of \"arrangements\" is not an object");
    int number = 0;
    if (Status<> read = read_number(json, "number", owner, workspace::kArrangementsPerTileset - 1, number); !read)
        return read;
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
    const auto version = root.find("version");
    if (version == root.end()) return kPaletteField;
    if (*version == kFirstVersion) return kFirstVersionPaletteField;
    if (*version == kFormatVersion) return kPaletteField;
    return fail("\"version\" is " + version->dump() + "; this program reads arrangements files of version 1 and 2");
}

// How many of arrangements 0 .. count − 1 have other entries in the table than in the tileset.
int arrangements_with_other_entries(const workspace::Tileset& tileset, const ArrangementTable& table, int count) {
    constexpr auto kEntryBytes = std::ptrdiff_t{kEntriesPerArrangement} * 2;
    int changed = 0;
    for (std::ptrdiff_t at = 0; at < count * kEntryBytes; at += kEntryBytes) {
        if (!std::equal(table.entries.begin() + at, table.entries.begin() + at + kEntryBytes,
                        tileset.arrangements.begin() + at))
            ++changed;
    }
    return changed;
}

int arrangements_with_other_properties(const workspace::Tileset& tileset, const ArrangementTable& table) {
    int changed = 0;
    for (std::size_t a = 0; a < table.properties.size(); ++a) {
        if (table.properties[a] != tileset.properties[a]) ++changed;
    }
    return changed;
}

}  // namespace

std::string write_arrangements_json(const workspace::Tileset& tileset, workspace::TilesetNumber t) {
    const int count = workspace::arrangement_count(tileset);
    constexpr std::size_t kArrangementLineBytes = 1400;
    std::string text = "{\n  \"format\": \"" + std::string(kFormatName) + "\",\n  \"version\": " + std::to_string(kFormatVersion) +
           ",\n  \"tileset\": " + std::to_string(t.value) + ",\n  \"arrangements\": [";
    text.reserve(text.size() + std::size_t(count) * kArrangementLineBytes);
    for (int a = 0; a < count; ++a) {
        text += a == 0 ? "\n    " : ",\n    ";
        append_arrangement(text, tileset, a);
    }
    text += count == 0 ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

Result<ArrangementTable> read_arrangements_json(std::string_view text) {
    const auto parsed = parse_json(text);
    if (!parsed) return Failure{parsed.error()};
    const Json& root = *parsed;
    if (!root.is_object()) return fail("is not a JSON object");
    const auto arrangements = root.find("arrangements");
    if (arrangements == root.end() || !arrangements->is_array()) return fail("lacks the list \"arrangements\"");
    if (arrangements->size() > std::size_t{workspace::kArrangementsPerTileset})
        return fail("lists " + std::to_string(arrangements->size()) + " arrangements; a tileset has 1024");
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

ArrangementChanges apply_arrangements(workspace::EditorState& state, workspace::TilesetNumber t,
                                      const ArrangementTable& table) {
    using workspace::ByteStore;
    const workspace::ByteRegion entries{.store = ByteStore::arrangements,
                                        .tileset = t,
                                        .offset = 0,
                                        .length = static_cast<std::uint32_t>(table.entries.size())};
    const auto property_bytes = std::as_bytes(std::span(table.properties));
    const workspace::ByteRegion properties{.store = ByteStore::properties,
                                           .tileset = t,
                                           .offset = 0,
                                           .length = static_cast<std::uint32_t>(property_bytes.size())};
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    ArrangementChanges changes;
    changes.count_before = workspace::arrangement_count(tileset);
    changes.count_after = table.count;
    changes.entries = arrangements_with_other_entries(tileset, table, std::min(changes.count_before, table.count));
    changes.properties = arrangements_with_other_properties(tileset, table);
    workspace::replace_bytes(state, workspace::ActionKind::import, entries, table.entries);
    workspace::replace_bytes(
        state, workspace::ActionKind::import, properties,
        std::span(reinterpret_cast<const std::uint8_t*>(property_bytes.data()), property_bytes.size()));
    return changes;
}

}  // namespace tessaloon::exchange
