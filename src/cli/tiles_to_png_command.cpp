#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/sheet_colours_option.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "tiles-to-png";

std::string help() {
    return "Usage: tessaloon-tiles tiles-to-png TILES PNG [--palette FILE] [--subpalette S]\n"
           "\n"
           "Writes raw SNES 4-bits-per-pixel tiles (32 bytes each, at most 16,384) as a tile sheet:\n"
           "an indexed PNG 128 pixels wide, 16 tiles across, each pixel its colour index 0..15 and\n"
           "index 0 transparent. A last row that is not full is padded with index 0.\n"
           "\n" +
           std::string(kSheetColourHelp);
}

}  // namespace

int run_tiles_to_png(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = kSheetColourOptions, .switches = {}});
    if (const auto status = settle_command_line(kCommand, help(), line, 2)) return *status;
    const SheetColoursChoice colours = sheet_colours_option(kCommand, line);
    if (!colours.colours) return colours.status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    constexpr std::size_t kMostBytes = std::size_t{exchange::kMostSheetTiles} * workspace::kTileBytes;
    const auto tiles = read_input(in, kMostBytes);
    if (!tiles) return kUsageOrFile;
    if (tiles->result.longer || tiles->bytes.empty() || tiles->bytes.size() % workspace::kTileBytes != 0) {
        print_error("'" + in.string() + "': holds " + (tiles->result.longer ? "more than " : "") +
                    std::to_string(tiles->bytes.size()) +
                    " bytes; tile data is a whole number of 32-byte tiles, at most 16,384 of them");
        return kDataRefused;
    }
    const std::vector<std::uint8_t> png = exchange::encode_tile_sheet(tiles->bytes, *colours.colours);
    if (png.empty()) {
        print_error("the tile sheet could not be encoded");
        return kDataRefused;
    }
    if (!write_output(out, png)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%zu tiles\n", tiles->bytes.size() / workspace::kTileBytes);
    return kDone;
}

}  // namespace tessaloon::cli
