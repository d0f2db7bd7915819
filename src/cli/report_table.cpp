/*
 * Renders an image report as aligned text for reading in a terminal. The text grows in one string:
 * a heading, one row per tileset, a legend for the columns, and then the image's form and the
 * space a save would take. Missing values are replaced by words or a dash, so that no column is
 * left blank and the rows stay readable.
 */
#include <algorithm>
#include <cstdio>

#include "cli/file_offsets.hpp"
#include "cli/image_report.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::cli {

namespace {

// Values go straight to snprintf, so strings must be passed as C pointers and each type must match
// its format. Callers may pass c_str of a temporary because it outlives the call.
template <typename... Values>
void append(std::string& text, const char* format, Values... values) {
    char line[256];
    const int length = std::snprintf(line, sizeof line, format, values...);
    // snprintf returns the length the full text would have had. For 300 characters the buffer
    // holds 255 and the null, so the count is capped at 255 to avoid reading past it.
    text.append(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

// No length means the stream could not be measured, which the table shows as \"bad\".
std::string size_text(const std::optional<std::uint32_t>& bytes) {
    return bytes ? std::to_string(*bytes) : std::string("bad");
}

std::string offset_text(const std::optional<std::uint32_t>& offset) { return offset ? hex_text(*offset) : "outside"; }

// Gives \"G\", \"A\" or \"GA\", the letters the legend below explains, and a dash when neither
// part was modified.
std::string flags_text(const TilesetReport& tileset) {
    std::string flags;
    if (tileset.graphics_modified) flags += 'G';
    if (tileset.arrangements_modified) flags += 'A';
    return flags.empty() ? "-" : flags;
}

std::string palettes_text(const TilesetReport& tileset) {
    std::string text;
    // The separator is added before a name once there is text, so there is no space at either end.
    for (const std::string& palette : tileset.palettes) text += (text.empty() ? "" : " ") + palette;
    return text.empty() ? "-" : text;
}

void append_usage(std::string& text, const char* area, std::uint32_t used, std::uint32_t size) {
    // Multiplying by 100.0 first makes the division floating point: 50 of 200 gives 25.0%. Use
    // beyond the size is shown as more than 100% with a note.
    append(text, "%-17s %7u of %7u bytes (%.1f%%)%s\n", area, used, size, 100.0 * used / size,
           used > size ? ", does not fit" : "");
}

}  // namespace

std::string report_table(const ImageReport& report) {
    std::string text;
    // The widths here must match those of the row format below, or the headings drift away from
    // their columns.
    append(text, "%-16s %-8s %-8s %6s  %-12s %-8s %6s %5s %-8s %s\n", "Tileset", "Graphics", "Offset", "Bytes",
           "Arrangements", "Offset", "Bytes", "Count", "Modified", "Palettes");
    for (const TilesetReport& tileset : report.tilesets) {
        // The name is printed by length, since its data need not end in a null character. A name
        // longer than 16 characters is not cut but pushes the rest of its row to the right.
        append(text, "%-16.*s %-8s %-8s %6s  %-12s %-8s %6s %5d %-8s %s\n", static_cast<int>(tileset.name.size()),
               tileset.name.data(), hex_text(tileset.graphics.address.value).c_str(),
               offset_text(tileset.graphics.file_offset).c_str(), size_text(tileset.graphics.bytes).c_str(),
               hex_text(tileset.arrangements.address.value).c_str(),
               offset_text(tileset.arrangements.file_offset).c_str(), size_text(tileset.arrangements.bytes).c_str(),
               tileset.arrangement_count, flags_text(tileset).c_str(), palettes_text(tileset).c_str());
    }
    text +=
        "Graphics, Arrangements: the streams' addresses in the game. Offset: where a stream starts in\n"
        "this file ('tessaloon-tiles decompress --offset'). Bytes: compressed stream length. Count:\n"
        "arrangements a save stores. Modified: G graphics, A arrangements.\n\n";
    append(text, "Form: %s, %s\n\n", std::string(form_name(report.form)).c_str(),
           report.form == rom::ImageForm::with_header ? "with the 512-byte copier header"
                                                      : "without the copier header; a save keeps it so");
    text += "A save would use:\n";
    append_usage(text, "relocation area", report.save_usage.relocation_bytes, rom::kRelocationAreaSize);
    append_usage(text, "property bank", report.save_usage.property_bank_bytes, rom::kPropertyBankSize);
    // Uses the same label and number widths as append_usage, so the count lines up under the two
    // areas.
    append(text, "%-17s %7d\n", "distinct blocks", report.save_usage.distinct_property_blocks);
    return text;
}

}  // namespace tessaloon::cli
