/*
 * Turns a PNG tile sheet into raw tile data. The palette choice is resolved first because decoding
 * needs the sixteen colours to map pixels to indices. The PNG is then read up to a size limit,
 * decoded in memory and written out in one go, so a refused sheet leaves the output path
 * unwritten.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/sheet_colours_option.hpp"
#include "cli/sheet_columns_option.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "png-to-tiles";
constexpr std::string_view kDescription =
    "Reads a tile sheet (a PNG 256 pixels wide, 32 tiles across, or 128 wide, 16 across, and\n"
    "a multiple of 8 high) and writes its tiles as raw SNES 4-bits-per-pixel data, 32 bytes a\n"
    "tile, row by row. An indexed PNG whose palette is the 16 colours chosen below gives each\n"
    "pixel's index. Any other PNG (another palette, grey, RGB, RGBA) is read by each pixel's\n"
    "colour reduced to 5 bits a channel, which must be one of those colours: the lowest index\n"
    "of it, and fully transparent pixels index 0.\n";

// The help text states both behaviours: a given value is a demand on the sheet, and leaving the
// option out lets the width decide.
constexpr Option kColumns = sheet_columns_option(
    "the sheet's tiles across, 32 or 16, refusing the other layout;\n"
    "without it the width tells (256 pixels: 32, 128: 16)");
constexpr std::array kOptions = {kSheetPaletteOption, kSheetSubpaletteOption, kColumns};

int run_png_to_tiles(const CommandLine& line) {
    // On failure the colours are empty and the status says how to exit. Doing this before reading
    // means a bad palette option is found without opening the sheet.
    const SheetColoursChoice colours = sheet_colours_option(kCommand, line);
    if (!colours.colours) return colours.status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto png = read_input(in, exchange::kLargestTileSheetFile);
    if (!png) return kUsageOrFile;
    // The file ran past the limit, so what was read is incomplete and is refused before the
    // decoder sees it.
    if (png->longer) {
        print_error("'" + in.string() + "': is larger than any tile sheet");
        return kDataRefused;
    }
    // No tile count is demanded here, and the column count is passed on as the option gave it.
    const exchange::SheetShape shape{.tile_count = std::nullopt, .columns = sheet_columns_given(line, kColumns)};
    const auto sheet = exchange::decode_tile_sheet(png->bytes, *colours.colours, shape);
    if (!sheet) {
        print_error("'" + in.string() + "': " + sheet.error().message);
        return kDataRefused;
    }
    // The tiles are already in the output's raw form, so they are written without further
    // conversion.
    if (!write_output(out, sheet->tiles)) return kUsageOrFile;
    // The decoder returns bytes, not tiles. At 32 bytes a tile, a sheet that gives 1,024 bytes is
    // reported as 32 tiles.
    std::fprintf(report_stream(out), "%zu tiles\n", sheet->tiles.size() / workspace::kTileBytes);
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
