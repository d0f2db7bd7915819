/*
 * Places a picture of blocks into a tileset's arrangements and saves the image. The work is split
 * into a plan and its application: plan_picture_import works out the outcome or an error, and
 * apply_picture_import then carries it out on the same state. A dry run stops between the two. The
 * options and pictures are checked before the ROM image is opened, and the save is the last step,
 * so an earlier failure leaves OUT alone.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/block_options.hpp"
#include "cli/block_picture_file.hpp"
#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/saved_image.hpp"
#include "scene/picture_import.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "import-picture";
constexpr std::string_view kDescription =
    "Opens the ROM image IMAGE and places PICTURE, a PNG (indexed, RGB or RGBA) whose width\n"
    "and height are multiples of 32, into consecutive arrangements of the tileset from A on,\n"
    "block by block, row by row; arrangements past the tileset's count extend it. Then saves\n"
    "the result to OUT as the editor's Save does.\n"
    "\n"
    "Each 8 × 8 cell, in reading order, has its colours reduced to 5 bits a channel (fully\n"
    "transparent pixels are colour 0) and tries the subpalettes of the palette entry that hold\n"
    "all of them. A cell equal to a tile the tileset has under some flip, on both layers (tile\n"
    "t and its Layer 2 partner t + 512), uses that tile: no flip first, then x, y and both,\n"
    "then the lowest tile, then the lowest subpalette. Any other cell becomes a new tile in\n"
    "the lowest free slot (unused and blank on both layers), or reuses the new tile an earlier\n"
    "cell made. Nothing else is ever overwritten.\n";
constexpr std::string_view kNotes =
    "--tileset and --at are required. The summary comes first. A cell no subpalette holds,\n"
    "or more new tiles than free slots, refuses the import with exit status 1 and writes\n"
    "nothing.\n";

// Arrangements are numbered from 0, so the largest number accepted is one less than how many a
// tileset can have.
constexpr Option kAt = number_option("--at", "A", workspace::kArrangementsPerTileset - 1,
                                     "the arrangement the picture's first block goes into");
constexpr Option kLayer2 = file_option("--layer2", "PICTURE2",
                                       "a PNG of the same size: what Layer 2 shows for the same cells\n"
                                       "(without it, blank)");
constexpr std::array kOptions = {kTilesetOption, kAt, kLayer2, kPaletteEntryOption, kDryRunOption};

int run_import_picture(const CommandLine& line) {
    // Both required options are looked up before either is tested, so a missing --tileset does not
    // keep --at from being checked.
    const auto tileset = required_number(kCommand, line, kTilesetOption);
    const auto at = required_number(kCommand, line, kAt);
    if (!tileset || !at) return kUsageOrFile;
    const workspace::TilesetNumber t{int(*tileset)};

    const PictureRead picture = read_block_picture(std::filesystem::path(line.operands[1]));
    if (!picture.picture) return picture.status;
    // Declared out here rather than inside the if because the request below keeps a pointer to the
    // picture in it; the picture must still exist when the plan is made.
    std::optional<PictureRead> layer2;
    if (const auto name = line.value(kLayer2)) {
        layer2 = read_block_picture(std::filesystem::path(*name));
        // A --layer2 file that cannot be used ends the command; it is not treated as if the option
        // had been left out.
        if (!layer2->picture) return layer2->status;
    }
    const ImageWithUsage image = open_image_with_usage(std::filesystem::path(line.operands[0]));
    if (!image.state) return image.status;
    // This has to come before the request is built, because the request takes its colours from the
    // state's working palette.
    if (!select_palette(kCommand, *image.state, t, line)) return kUsageOrFile;

    // The request points at the pictures instead of owning them, and a null second pointer means
    // that no Layer 2 picture was given.
    const scene::PictureImportRequest request{t, workspace::ArrangementNumber{int(*at)}, &*picture.picture,
                                              layer2 ? &*layer2->picture : nullptr,
                                              scene::palette_colours(image.state->working_palette)};
    const Result<scene::PictureImportPlan> plan = scene::plan_picture_import(*image.state, *image.usage, request);
    // On an error nothing has been applied yet, so there is nothing to undo and the state is
    // simply dropped.
    if (!plan) {
        print_error("'" + std::string(line.operands[1]) + "': " + plan.error().message + "; nothing was imported");
        return kDataRefused;
    }
    const std::filesystem::path out(line.operands[2]);
    // A dry run returns before apply_picture_import and the save, so it shows the same summary as
    // a real run without writing OUT.
    if (line.has(kDryRunOption)) return print_text(scene::import_summary(*plan) + "\n");
    // The summary comes from the plan and is printed ahead of the save's own report. report_stream
    // chooses the stream from OUT.
    std::fprintf(report_stream(out), "%s\n", scene::import_summary(*plan).c_str());
    scene::apply_picture_import(*image.state, *plan);
    return save_image_and_report(*image.state, out);
}

}  // namespace

const Command kImportPictureCommand = {
    .name = kCommand,
    .operands = "IMAGE PICTURE OUT",
    .count = OperandCount::exactly(3),
    .summary = "place a picture of blocks into a tileset's arrangements and save the result",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_import_picture,
    .subcommands = {},
};

}  // namespace tessaloon::cli
