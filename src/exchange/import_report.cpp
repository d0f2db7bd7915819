/*
 * Words the counts of an import for the user. tileset_changes_text gathers the phrases of the
 * sheet, the arrangements and the palettes and joins them with semicolons, while the arrangement
 * phrase joins its own parts with commas, so the two levels stay distinct.
 */
#include "exchange/import_report.hpp"

#include <vector>

namespace tessaloon::exchange {

namespace {

// "1 tile", "12 tiles"
std::string count_text(int count, const std::string& one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// The separator goes in only once there is text before it, so no parts give an empty string and
// one part stands alone.
std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

}  // namespace

std::string sheet_import_text(const SheetImport& sheet) {
    return std::string(sheet.reading == SheetReading::by_index ? "read by index" : "read by colour") + ", " +
           count_text(sheet.tiles_changed, "tile") + " changed";
}

std::string arrangement_changes_text(const ArrangementChanges& changes) {
    std::vector<std::string> parts;
    // The noun follows the count before the import: 1 and 3 give "1 arrangement → 3".
    if (changes.count_before != changes.count_after)
        parts.push_back(count_text(changes.count_before, "arrangement") + " → " + std::to_string(changes.count_after));
    if (changes.entries > 0) parts.push_back("entries of " + count_text(changes.entries, "arrangement") + " changed");
    if (changes.properties > 0)
        parts.push_back("properties of " + count_text(changes.properties, "arrangement") + " changed");
    if (parts.empty()) return "no arrangement changed";
    return joined(parts, ", ");
}

std::string tileset_changes_text(const TilesetChanges& changes) {
    std::vector<std::string> parts;
    // A sheet that was read is reported even with 0 tiles changed; arrangements and palettes
    // appear only when they changed.
    if (changes.tiles) parts.push_back(sheet_import_text(*changes.tiles));
    if (changes.arrangements && changes.arrangements->any())
        parts.push_back(arrangement_changes_text(*changes.arrangements));
    if (changes.palettes > 0) parts.push_back(count_text(changes.palettes, "palette") + " changed");
    return joined(parts, "; ");
}

}  // namespace tessaloon::exchange
