/*
 * Writes a tileset's arrangements as JSON text and puts a table of arrangements back into a
 * tileset. Writing goes from the count a save would use down to single fields, each helper
 * appending to one shared string. Applying first compares the table with the tileset to report
 * what differs, then replaces the bytes through the workspace's edit operations; the comparison
 * must come first because it reads the same tileset that the edits change.
 */
#include "exchange/arrangements_json.hpp"

#include <algorithm>
#include <charconv>

#include "exchange/arrangements_json_format.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::kArrangementSide;
using workspace::kEntriesPerArrangement;
using workspace::TilemapEntry;

using namespace arrangements_file;

// The file is written directly rather than built as a document and dumped: the same bytes, in
// a fraction of the time. Each arrangement is one line, its members in this order, as compact
// as a JSON library writes them.
void append_number(std::string& text, unsigned value) {
    // A 32-bit number has at most ten digits, so the conversion cannot run out of room. It writes
    // no terminating zero, which is why the end pointer bounds the append.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// Begins with a comma, so it can only follow another member of the same object.
void append_flag(std::string& text, std::string_view member, bool value) {
    text += ",\"";
    text += member;
    text += "\":";
    text += value ? "true" : "false";
}

// Splits the 16 bits into fields: 0x4CC7 gives tile 199, palette 3, no priority, flip_x true and
// flip_y false.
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

// Two digits per byte, high half first and leading zeros kept, so 0x0A is written as 0a and the
// text length stays fixed.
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
        // Cells run along the rows: cell 6 is row 1, column 2.
        append_entry(
            text, tileset.entry(workspace::ArrangementNumber{a}, {cell / kArrangementSide, cell % kArrangementSide}));
    }
    text += "],\"properties\":\"";
    append_property_digits(text, tileset.properties[std::size_t(a)]);
    text += "\"}";
}

// How many of arrangements 0 .. count − 1 have other entries in the table than in the tileset.
int arrangements_with_other_entries(const workspace::Tileset& tileset, const ArrangementTable& table, int count) {
    // Entries are compared as stored bytes, two each, so an arrangement takes 32. One with several
    // changed entries still counts once.
    constexpr auto kEntryBytes = std::ptrdiff_t{kEntriesPerArrangement} * 2;
    int changed = 0;
    for (std::ptrdiff_t at = 0; at < count * kEntryBytes; at += kEntryBytes) {
        if (!std::equal(table.entries.begin() + at, table.entries.begin() + at + kEntryBytes,
                        tileset.arrangements.begin() + at))
            ++changed;
    }
    return changed;
}

// Covers the arrangements that the table lists, including those beyond the tileset's present
// count. The table must not list more blocks than the tileset holds.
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
    // The longest possible line, with four-digit numbers and each flag false, takes about 1,250
    // bytes, so the string does not have to grow while it is filled.
    constexpr std::size_t kArrangementLineBytes = 1400;
    std::string text = "{\n  \"format\": \"" + std::string(kFormatName) +
                       "\",\n  \"version\": " + std::to_string(kFormatVersion) +
                       ",\n  \"tileset\": " + std::to_string(t.value) + ",\n  \"arrangements\": [";
    text.reserve(text.size() + std::size_t(count) * kArrangementLineBytes);
    for (int a = 0; a < count; ++a) {
        // The comma goes before each line but the first, so none trails after the last, which JSON
        // would not accept.
        text += a == 0 ? "\n    " : ",\n    ";
        append_arrangement(text, tileset, a);
    }
    // With no arrangements the brackets close at once, giving an empty list on one line.
    text += count == 0 ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

ArrangementChanges apply_arrangements(workspace::EditorState& state, workspace::TilesetNumber t,
                                      const ArrangementTable& table) {
    using workspace::ByteStore;
    // The region covers the table's whole entry array, not just the listed part. Its zeros after
    // the count erase old arrangements, so importing a shorter list does shorten the tileset's.
    const workspace::ByteRegion entries{.store = ByteStore::arrangements,
                                        .tileset = t,
                                        .offset = 0,
                                        .length = static_cast<std::uint32_t>(table.entries.size())};
    const auto property_bytes = std::as_bytes(std::span(table.properties));
    // This region ends with the last listed block, unlike the one for the entries.
    const workspace::ByteRegion properties{.store = ByteStore::properties,
                                           .tileset = t,
                                           .offset = 0,
                                           .length = static_cast<std::uint32_t>(property_bytes.size())};
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    ArrangementChanges changes;
    // A reference to the live tileset is behind these four results, so they have to be taken
    // before replace_bytes runs.
    changes.count_before = workspace::arrangement_count(tileset);
    changes.count_after = table.count;
    // Arrangements that lie beyond the smaller count were added or removed, and the two counts
    // already tell of them. With 448 before and 512 after, 0..447 are compared.
    changes.entries = arrangements_with_other_entries(tileset, table, std::min(changes.count_before, table.count));
    changes.properties = arrangements_with_other_properties(tileset, table);
    workspace::replace_bytes(state, workspace::ActionKind::import, entries, table.entries);
    // The blocks lie one after another in the vector, so they can be handed over as a single run
    // of bytes.
    workspace::replace_bytes(
        state, workspace::ActionKind::import, properties,
        std::span(reinterpret_cast<const std::uint8_t*>(property_bytes.data()), property_bytes.size()));
    return changes;
}

}  // namespace tessaloon::exchange
