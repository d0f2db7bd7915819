#include <cstdio>

#include "cli/image_report.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::cli {

namespace {

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + '"';
}

std::string hex_pointer(rom::HiromAddress pointer) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", pointer.value);
    return json_string(text);
}

std::string json_size(const std::optional<std::uint32_t>& bytes) { return bytes ? std::to_string(*bytes) : "null"; }

std::string json_bool(bool value) { return value ? "true" : "false"; }

std::string json_tileset(const TilesetReport& tileset) {
    std::string palettes;
    for (const std::string& palette : tileset.palettes)
        palettes += (palettes.empty() ? "" : ", ") + json_string(palette);
    return "{\"number\": " + std::to_string(tileset.number) + ", \"name\": " + json_string(tileset.name) +
           ", \"graphics_pointer\": " + hex_pointer(tileset.graphics_pointer) +
           ", \"arrangement_pointer\": " + hex_pointer(tileset.arrangement_pointer) +
           ", \"graphics_stream_bytes\": " + json_size(tileset.graphics_stream_bytes) +
           ", \"arrangement_stream_bytes\": " + json_size(tileset.arrangement_stream_bytes) +
           ", \"arrangement_count\": " + std::to_string(tileset.arrangement_count) + ", \"palettes\": [" + palettes +
           "], \"graphics_modified\": " + json_bool(tileset.graphics_modified) +
           ", \"arrangements_modified\": " + json_bool(tileset.arrangements_modified) + "}";
}

std::string json_area(std::uint32_t used, std::uint32_t size) {
    return "{\"used_bytes\": " + std::to_string(used) + ", \"size_bytes\": " + std::to_string(size) + "}";
}

}  // namespace

std::string report_json(const ImageReport& report) {
    std::string text = "{\n  \"form\": " + json_string(form_name(report.form)) + ",\n  \"tilesets\": [\n";
    for (std::size_t i = 0; i < report.tilesets.size(); ++i)
        text += "    " + json_tileset(report.tilesets[i]) + (i + 1 < report.tilesets.size() ? ",\n" : "\n");
    const workspace::SaveUsage& usage = report.save_usage;
    text += "  ],\n  \"save\": {\"relocation_area\": " + json_area(usage.relocation_bytes, rom::kRelocationAreaSize) +
            ", \"property_bank\": " + json_area(usage.property_bank_bytes, rom::kPropertyBankSize) +
            ", \"distinct_property_blocks\": " + std::to_string(usage.distinct_property_blocks) + "}\n}\n";
    return text;
}

}  // namespace tessaloon::cli
