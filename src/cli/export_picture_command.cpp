/*
 * Draws a run of arrangements from one tileset as a PNG, and on request a second PNG of the same
 * cells for Layer 2. The numbers are checked first, then the image is opened, and select_palette
 * settles the tileset and palette in the opened state. write_picture reads both from that state,
 * so it must come after the selection. Each picture is rendered, encoded and written in turn, and
 * the first failure ends the command.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/block_options.hpp"
#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "exchange/png_picture.hpp"
#include "scene/block_render.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "export-picture";
constexpr std::string_view kDescription =
    "Opens the ROM image IMAGE and draws N arrangements of the tileset from A on into OUT.png,\n"
    "an RGB PNG of 32 × 32 blocks, W blocks to a row, row by row, in the colours of the\n"
    "palette entry: the layout 'import-picture' reads back, so that blocks can go out to an\n"
    "image editor and come back. Room after the last block is black.\n";
constexpr std::string_view kNotes =
    "--tileset, --from, --count and --across are required. With --layer2, OUT2.png shows\n"
    "what Layer 2 shows for the same cells: each tile's partner t + 512 (blank for tiles\n"
    "384..511) with the cell's flips and subpalette.\n";

// An index, so its bound is one below the number of arrangements, while a count or a row width may
// equal that number.
constexpr Option kFrom = number_option("--from", "A", workspace::kArrangementsPerTileset - 1, "the first arrangement");
constexpr Option kCount = number_option("--count", "N", workspace::kArrangementsPerTileset, "how many arrangements");
constexpr Option kAcross = number_option("--across", "W", workspace::kArrangementsPerTileset, "blocks to a row");
constexpr Option kLayer2 = file_option("--layer2", "OUT2.png", "also write the Layer 2 picture there");
constexpr std::array kOptions = {kTilesetOption, kFrom, kCount, kAcross, kLayer2, kPaletteEntryOption};

// Draws with the state's selected tileset and working palette, so these must be set before the
// call. Both layers use the same range and therefore give pictures of the same size.
bool write_picture(const workspace::EditorState& state, const scene::BlockRange& range, scene::PictureLayer layer,
                   const std::filesystem::path& out) {
    const std::vector<std::uint32_t> pixels =
        scene::render_blocks(state.workspace.tileset(state.selection.tileset), state.working_palette, range, layer);
    const views::ClientSize size = scene::block_picture_size(range);
    const std::vector<std::uint8_t> png = exchange::encode_rgb_png({size.width, size.height}, pixels);
    // An empty result is the encoder's sign of failure; it is caught here so that no empty file is
    // written.
    if (png.empty()) {
        print_error("could not encode the picture for '" + out.string() + "'");
        return false;
    }
    return write_output(out, png);
}

int run_export_picture(const CommandLine& line) {
    // All four are looked up before any is tested, so one missing option does not keep the others
    // from being checked.
    const auto tileset = required_number(kCommand, line, kTilesetOption);
    const auto from = required_number(kCommand, line, kFrom);
    const auto count = required_number(kCommand, line, kCount);
    const auto across = required_number(kCommand, line, kAcross);
    if (!tileset || !from || !count || !across) return kUsageOrFile;
    const scene::BlockRange range{workspace::ArrangementNumber{int(*from)}, int(*count), int(*across)};
    // The options are bounded one at a time; this judges them together, since a start and a count
    // may each be allowed and still not fit as a pair. It needs no image, so it runs before the
    // file is opened.
    if (const Status<> drawable = scene::block_range_problem(range); !drawable)
        return usage_error(kCommand, drawable.error().message);

    const OpenedImage opened = open_image(std::filesystem::path(line.operands[0]));
    if (!opened.state) return opened.status;
    if (!select_palette(kCommand, *opened.state, workspace::TilesetNumber{int(*tileset)}, line)) return kUsageOrFile;
    const std::filesystem::path out(line.operands[1]);
    if (!write_picture(*opened.state, range, scene::PictureLayer::layer1, out)) return kUsageOrFile;
    // Written after the main picture: if this one fails, the status is 2 although OUT.png has
    // already been written.
    if (const auto layer2 = line.value(kLayer2)) {
        if (!write_picture(*opened.state, range, scene::PictureLayer::layer2, std::filesystem::path(*layer2)))
            return kUsageOrFile;
    }
    const views::ClientSize size = scene::block_picture_size(range);
    // The choice of stream follows OUT alone: when the PNG goes to standard output, this line must
    // not be mixed into it.
    std::fprintf(report_stream(out), "%d blocks, %d × %d pixels\n", range.count, size.width, size.height);
    return kDone;
}

}  // namespace

const Command kExportPictureCommand = {
    .name = kCommand,
    .operands = "IMAGE OUT.png",
    .count = OperandCount::exactly(2),
    .summary = "draw a run of arrangements as a picture of blocks",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_export_picture,
    .subcommands = {},
};

}  // namespace tessaloon::cli
