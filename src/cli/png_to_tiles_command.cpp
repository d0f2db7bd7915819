#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/sheet_colours_option.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "png-to-tiles";
constexpr std::string_view kDescription =
    "Reads a tile sheet (a PNG 128 pixels wide and a multiple of 8 high, 16 tiles across) and\n"
    "writes its tiles as raw SNES 4-bits-per-pixel data, 32 bytes a tile, row by row. An\n"
    "indexed PNG gives each pixel's index, which must be 0..15. An RGB or RGBA PNG gives each\n"
    "pixel's colour reduced to 5 bits a channel, which must be one of the 16 colours chosen\n"
    "below (the first match wins; fully transparent pixels are index 0).\n";

constexpr std::array kOptions = {kSheetPaletteOption, kSheetSubpaletteOption};

int run_png_to_tiles(const CommandLine& line) {
    const SheetColoursChoice colours = sheet_colours_option(kCommand, line);
    if (!colours.colours) return colours.status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto png = read_input(in, exchange::kLargestTileSheetFile);
    if (!png) return kUsageOrFile;
    if (png->result.longer) {
        print_error("'" + in.string() + "': is larger than any tile sheet");
        return kDataRefused;
    }
    const auto tiles = exchange::decode_tile_sheet(png->bytes, *colours.colours, std::nullopt);
    if (!tiles.read()) {
        print_error("'" + in.string() + "': " + tiles.problem);
        return kDataRefused;
    }
    if (!write_output(out, tiles.value)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%zu tiles\n", tiles.value.size() / workspace::kTileBytes);
    return kDone;
}

}  // namespace

const Command kPngToTilesCommand = {
    .name = kCommand,
    .operands = "PNG TILES",
    .count = OperandCount::exactly(2),
    .summary = "read a PNG tile sheet back into raw 4bpp tiles",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_png_to_tiles,
    .subcommands = {},
};

}  // namespace tessaloon::cli
