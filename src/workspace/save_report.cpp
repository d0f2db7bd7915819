/*
 * Turns the figures of a finished save into the three report lines shown beneath the stored range.
 * Each helper builds one line from the SaveResult alone, without looking at the workspace or the
 * image, and saved_report joins them. The result must therefore come from a successful save, since
 * refused or failed ones leave the stored flags and bank figures at their defaults.
 */
#include "workspace/save_report.hpp"

#include <cstdio>

#include "rom/game_tables.hpp"
#include "text/number_text.hpp"
#include "workspace/property_bank.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::workspace {

namespace {

// The double 100.0 comes first so that the division is not an integer one: 1 of 8 gives "12.5%".
std::string percent_of(std::uint32_t used, std::uint32_t size) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * used / size);
    return text;
}

// "graphics", "arrangements" or "graphics and arrangements"; empty when neither was stored.
std::string streams_stored(const SaveResult& result, std::size_t t) {
    if (result.graphics_stored[t] && result.arrangements_stored[t]) return "graphics and arrangements";
    if (result.graphics_stored[t]) return "graphics";
    if (result.arrangements_stored[t]) return "arrangements";
    return {};
}

std::string recompressed_line(const SaveResult& result) {
    std::string tilesets;
    for (std::size_t t = 0; t < kTilesetNames.size(); ++t) {
        const std::string streams = streams_stored(result, t);
        if (streams.empty()) continue;
        // The separator goes before every entry but the first, giving "A (graphics); B
        // (arrangements)".
        tilesets += (tilesets.empty() ? "" : "; ") + std::string(kTilesetNames[t]) + " (" + streams + ")";
    }
    return tilesets.empty() ? "No tileset was re-compressed." : "Re-compressed: " + tilesets + ".";
}

std::string relocation_line(const SaveResult& result) {
    // store_end lies one past the last stored byte, so the difference is the byte count without
    // any correction.
    const std::uint32_t used = result.store_end - rom::kRelocationAreaStart;
    return "The re-compressed tilesets use " + with_thousands(used) + " of the relocation area's " +
           with_thousands(rom::kRelocationAreaSize) + " bytes (" + percent_of(used, rom::kRelocationAreaSize) + ").";
}

std::string property_bank_line(const SaveResult& result) {
    const std::uint32_t block_bytes = std::uint32_t(result.distinct_property_blocks) * kPropertyBlockSize;
    // The bank holds only blocks and list words, so what the blocks leave over is list. With 3
    // blocks and 10 words, taking off 3 block sizes leaves 10 word sizes, which divide to 10.
    const std::uint32_t list_words = (result.property_bank_bytes - block_bytes) / kPropertyListWordBytes;
    return "The rebuilt property bank uses " + with_thousands(result.property_bank_bytes) + " of its " +
           with_thousands(rom::kPropertyBankSize) + " bytes (" +
           percent_of(result.property_bank_bytes, rom::kPropertyBankSize) +
           "): " + with_thousands(std::uint32_t(result.distinct_property_blocks)) + " distinct blocks and " +
           with_thousands(list_words) + " list words.";
}

}  // namespace

std::string saved_report(const SaveResult& result) {
    return '\n' + recompressed_line(result) + '\n' + relocation_line(result) + '\n' + property_bank_line(result);
}

}  // namespace tessaloon::workspace
