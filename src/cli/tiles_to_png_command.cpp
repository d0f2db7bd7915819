/*
 * Implements the command that turns a file of raw tiles into an indexed PNG tile sheet.
 * run_tiles_to_png settles the colours first, then reads and checks the tiles, chooses the sheet's
 * width, encodes in memory and writes the result. Each step returns its own exit status on
 * failure, and the output is not touched until encoding has succeeded. The command table entry at
 * the end ties the function to its name, options and help.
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
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "tiles-to-png";
constexpr std::string_view kDescription =
    "Writes raw SNES 4-bits-per-pixel tiles (32 bytes each, at most 16,384) as a tile sheet:\n"
    "an indexed PNG 32 tiles across (256 pixels wide) or 16 (128 wide), each pixel its colour\n"
    "index 0..15 and index 0 transparent. A last row that is not full is padded with index 0.\n";

constexpr Option kColumns = sheet_columns_option(
    "tiles across the sheet, 32 or 16; without it 32 when the tile\n"
    "count is a multiple of 32, otherwise 16");
constexpr std::array kOptions = {kSheetPaletteOption, kSheetSubpaletteOption, kColumns};

int run_tiles_to_png(const CommandLine& line) {
    const SheetColoursChoice colours = sheet_colours_option(kCommand, line);
    if (!colours.colours) return colours.status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    // The cap is 16,384 × 32 = 524,288 bytes, passed to the read so that an oversized file is
    // recognised by its longer flag.
    constexpr std::size_t kMostBytes = std::size_t{exchange::kMostSheetTiles} * workspace::kTileBytes;
    const auto tiles = read_input(in, kMostBytes);
    if (!tiles) return kUsageOrFile;
    // Empty input is refused along with partial tiles: 100 bytes would be 3 tiles and 4 bytes
    // over.
    if (tiles->longer || tiles->bytes.empty() || tiles->bytes.size() % workspace::kTileBytes != 0) {
        print_error("'" + in.string() + "': holds " + (tiles->longer ? "more than " : "") +
                    std::to_string(tiles->bytes.size()) +
                    " bytes; tile data is a whole number of 32-byte tiles, at most 16,384 of them");
        return kDataRefused;
    }
    // The size check above keeps this within 16,384, so the narrowing to int loses nothing.
    const int tile_count = static_cast<int>(tiles->bytes.size() / workspace::kTileBytes);
    // An explicit --columns wins over the width derived from the tile count.
    const exchange::SheetColumns columns =
        sheet_columns_given(line, kColumns).value_or(exchange::default_sheet_columns(tile_count));
    const std::vector<std::uint8_t> png = exchange::encode_tile_sheet(tiles->bytes, *colours.colours, columns);
    // The encoder signals failure with an empty vector, caught here before an existing PNG could
    // be replaced.
    if (png.empty()) {
        print_error("the tile sheet could not be encoded");
        return kDataRefused;
    }
    if (!write_output(out, png)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%d tiles\n", tile_count);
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
