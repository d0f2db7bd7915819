/*
 * Renders an image report as JSON text for other programs to read. Small helpers turn tilesets,
 * optional numbers and storage areas into JSON values, and report_json assembles them into one
 * object with a list of tilesets and the space a save would use.
 */
#include <nlohmann/json.hpp>

#include <cstdio>

#include "cli/file_offsets.hpp"
#include "cli/image_report.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::cli {

namespace {

// Members stay in the order written, so the report reads as documented.
using Json = nlohmann::ordered_json;

// A missing value is written as null, so the key is still present and differs from a real zero.
// Both branches are wrapped in Json to give the conditional one type.
Json json_number(const std::optional<std::uint32_t>& number) { return number ? Json(*number) : Json(nullptr); }

// Addresses in the game are written as hexadecimal text, while file offsets and lengths are
// numbers or null. The nested braces become an object because each inner list is a pair that
// starts with a string.
Json json_tileset(const TilesetReport& tileset) {
    return {{"number", tileset.number},
            {"name", tileset.name},
            {"graphics_pointer", hex_text(tileset.graphics.address.value)},
            {"arrangement_pointer", hex_text(tileset.arrangements.address.value)},
            {"graphics_file_offset", json_number(tileset.graphics.file_offset)},
            {"arrangement_file_offset", json_number(tileset.arrangements.file_offset)},
            {"graphics_stream_bytes", json_number(tileset.graphics.bytes)},
            {"arrangement_stream_bytes", json_number(tileset.arrangements.bytes)},
            {"arrangement_count", tileset.arrangement_count},
            {"palettes", tileset.palettes},
            {"graphics_modified", tileset.graphics_modified},
            {"arrangements_modified", tileset.arrangements_modified}};
}

// The guard keeps the unsigned subtraction from wrapping: with 100 bytes used of 60, the remainder
// is 0 and not 4,294,967,256. Such an overflow still shows, since used_bytes is then larger than
// size_bytes.
Json json_area(std::uint32_t used, std::uint32_t size) {
    return {{"used_bytes", used}, {"size_bytes", size}, {"left_bytes", used > size ? 0 : size - used}};
}

}  // namespace

std::string report_json(const ImageReport& report) {
    // Created explicitly as an array so that a report without tilesets gives an empty list; a
    // default Json value would be null.
    Json tilesets = Json::array();
    for (const TilesetReport& tileset : report.tilesets) tilesets.push_back(json_tileset(tileset));
    const workspace::SaveUsage& usage = report.save_usage;
    const Json root = {{"form", form_name(report.form)},
                       {"tilesets", std::move(tilesets)},
                       {"save",
                        {{"relocation_area", json_area(usage.relocation_bytes, rom::kRelocationAreaSize)},
                         {"property_bank", json_area(usage.property_bank_bytes, rom::kPropertyBankSize)},
                         {"distinct_property_blocks", usage.distinct_property_blocks}}}};
    // Indents by two spaces and ends the last line, which dump does not do itself.
    return root.dump(2) + "\n";
}

}  // namespace tessaloon::cli
