#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/sheet_colours_option.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "tiles-to-png";
constexpr std::string_view kDescription =
    "Writes raw SNES 4-bits-per-pixel tiles (32 bytes each, at most 16,384) as a tile sheet:\n"
    "an indexed PNG 128 pixels wide, 16 tiles across, each pixel its colour index 0..15 and\n"
    "index 0 transparent. A last row that is not full is padded with index 0.\n";

constexpr std::array kOptions = {kSheetPaletteOption, kSheetSubpaletteOption};

int run_tiles_to_png(const CommandLine& line) {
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

}  // namespace

const Command kTilesToPngCommand = {
    .name = kCommand,
    .operands = "TILES PNG",
    .count = OperandCount::exactly(2),
    .summary = "write raw 4bpp tiles as an indexed PNG tile sheet",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_tiles_to_png,
    .subcommands = {},
};

}  // namespace tessaloon::cli
