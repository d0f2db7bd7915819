/*
 * Reports how the tiles of a ROM image's tilesets are used, as text or as JSON. run_usage opens
 * the image together with its usage data, then picks one of four outputs: one tileset in detail or
 * a summary of them all, in either format. Both formats take their counts from scene::tally_usage
 * and their state words from state_name, so they agree with each other. The image is only read,
 * and the whole output is built as one string before it is printed.
 */
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/block_options.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "scene/tile_states.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {

namespace {

// Members stay in the order written, so the output reads as documented.
using Json = nlohmann::ordered_json;

constexpr std::string_view kDescription =
    "Opens the ROM image as the editor would and lists, for each tileset, how many of its\n"
    "512 tiles the arrangements a save stores use, how many no cell names (unused), and how\n"
    "many of those are blank on both layers (free: what 'import-picture' may write). Tile t\n"
    "below 384 and tile t + 512, which Layer 2 shows with it, count as one.\n";
constexpr std::string_view kNotes =
    "With --tileset, every tile of that tileset follows, with the arrangements that use it.\n";

constexpr Option kJson = switch_option("--json", "the same as one JSON object, for scripts");
constexpr std::array kOptions = {kTilesetOption, kJson};

using workspace::TilesetNumber;

// Starts with room for all arrangements of a tileset, lets the usage data fill it, then cuts it to
// the number found. The plain integers returned suit both the text and the JSON output.
std::vector<int> arrangements_using(const scene::TileUsage& usage, TilesetNumber t, scene::TileUnit unit) {
    std::vector<workspace::ArrangementNumber> found(workspace::kArrangementsPerTileset);
    found.resize(std::size_t(usage.arrangements_of(t, unit, found)));
    std::vector<int> numbers;
    for (const workspace::ArrangementNumber a : found) numbers.push_back(a.value);
    return numbers;
}

std::string state_name(const scene::TileUsage& usage, const workspace::Tileset& tileset, TilesetNumber t,
                       scene::TileUnit unit) {
    // Used is tested first, as free is a special case of unused: a blank tile that some cell names
    // still counts as used.
    if (usage.used(t, unit)) return "used";
    return scene::free_slot(usage, tileset, t, unit) ? "free" : "unused";
}

// The free count stands in brackets because it is part of the unused one: "300 used, 212 unused
// (40 free)" adds up to 512, not 552.
std::string tally_line(const scene::UsageTally& tally) {
    return std::to_string(tally.used) + " used, " + std::to_string(tally.unused) + " unused (" +
           std::to_string(tally.free) + " free)";
}

std::string tileset_heading(TilesetNumber t) {
    return "Tileset " + std::string(workspace::kTilesetNames[std::size_t(t.value)]);
}

// Writes the tileset's tally, then one line per tile unit. A used unit reads like "  5: 3 cells in
// 2 arrangements: 12 40"; others show just their state.
std::string tiles_text(const ImageWithUsage& image, TilesetNumber t) {
    const workspace::Tileset& tileset = image.state->workspace.tileset(t);
    std::string text = tileset_heading(t) + ": " + tally_line(scene::tally_usage(*image.usage, tileset, t)) + "\n";
    for (int u = 0; u < scene::kUnitCount; ++u) {
        const scene::TileUnit unit{u};
        text += "  " + std::to_string(u) + ": ";
        if (!image.usage->used(t, unit)) {
            text += state_name(*image.usage, tileset, t, unit) + "\n";
            continue;
        }
        const std::vector<int> arrangements = arrangements_using(*image.usage, t, unit);
        text += std::to_string(image.usage->cells_using(t, unit)) + " cells in " + std::to_string(arrangements.size()) +
                (arrangements.size() == 1 ? " arrangement:" : " arrangements:");
        for (const int a : arrangements) text += " " + std::to_string(a);
        text += "\n";
    }
    return text;
}

// Gives one heading and tally line per tileset, the same line that opens tiles_text.
std::string tilesets_text(const ImageWithUsage& image) {
    std::string text;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const TilesetNumber number{t};
        const auto tally = scene::tally_usage(*image.usage, image.state->workspace.tileset(number), number);
        text += tileset_heading(number) + ": " + tally_line(tally) + "\n";
    }
    return text;
}

// Builds one tileset's object for both JSON forms. with_tiles adds the per-tile list, which the
// summary leaves out to stay short.
Json tileset_json(const ImageWithUsage& image, TilesetNumber t, bool with_tiles) {
    const workspace::Tileset& tileset = image.state->workspace.tileset(t);
    const scene::UsageTally tally = scene::tally_usage(*image.usage, tileset, t);
    Json json = {{"tileset", t.value},
                 {"name", workspace::kTilesetNames[std::size_t(t.value)]},
                 {"used", tally.used},
                 {"unused", tally.unused},
                 {"free", tally.free}};
    if (!with_tiles) return json;
    // Made an array explicitly, since a default Json is null and would print as null if nothing
    // were added.
    Json tiles = Json::array();
    for (int u = 0; u < scene::kUnitCount; ++u) {
        const scene::TileUnit unit{u};
        // A braced list of pairs that each begin with a string becomes a JSON object, so this
        // appends one object per unit.
        tiles.push_back({{"tile", u},
                         {"state", state_name(*image.usage, tileset, t, unit)},
                         {"cells", image.usage->cells_using(t, unit)},
                         {"arrangements", arrangements_using(*image.usage, t, unit)}});
    }
    json["tiles"] = std::move(tiles);
    return json;
}

// Scripts see two shapes: with a tileset the top level is that tileset's object, without one it is
// an object whose "tilesets" member holds the list.
std::string usage_json(const ImageWithUsage& image, std::optional<std::uint32_t> tileset) {
    if (tileset) return tileset_json(image, TilesetNumber{int(*tileset)}, true).dump(2) + "\n";
    Json tilesets = Json::array();
    for (int t = 0; t < workspace::kTilesetCount; ++t) tilesets.push_back(tileset_json(image, TilesetNumber{t}, false));
    return Json{{"tilesets", std::move(tilesets)}}.dump(2) + "\n";
}

int run_usage(const CommandLine& line) {
    const ImageWithUsage image = open_image_with_usage(std::filesystem::path(line.operands[0]));
    // A missing state means the image could not be opened, so nothing below may dereference it.
    if (!image.state) return image.status;
    // Left empty rather than defaulted to 0, because 0 is a tileset of its own and absence asks
    // for the summary.
    const std::optional<std::uint32_t> tileset = line.number(kTilesetOption);
    if (line.has(kJson)) return print_text(usage_json(image, tileset));
    return print_text(tileset ? tiles_text(image, TilesetNumber{int(*tileset)}) : tilesets_text(image));
}

}  // namespace

const Command kUsageCommand = {
    .name = "usage",
    .operands = "IMAGE",
    .count = OperandCount::exactly(1),
    .summary = "count the used, unused and free tiles of each tileset",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_usage,
    .subcommands = {},
};

}  // namespace tessaloon::cli
