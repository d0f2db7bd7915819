/*
 * Opens a ROM image and hands it, with options gathered from the command line, to
 * export_image_folder, which writes the folder. The work here is mostly about the palette entry:
 * tilesets differ in how many they have, so the number can be judged only once the image is open.
 * An entry that no tileset has stops the command before the export starts. One that only some have
 * is accepted, and the tilesets without it are named after the export.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "cli/sheet_columns_option.hpp"
#include "exchange/image_folder.hpp"
#include "workspace/selection.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "export";
constexpr std::string_view kDescription =
    "Opens the ROM image as the editor would and writes every tileset into the folder DIR,\n"
    "for scripts and version control:\n"
    "\n"
    "  DIR/manifest.json                 the image, whether pictures were written and, for\n"
    "                                    each tileset, its files and sheet layout\n"
    "  DIR/tileset-TT/tiles.png          tiles 0..895 as an indexed PNG, 32 tiles across as in\n"
    "                                    the Tiles view (256 × 224), or 16 (128 × 448)\n"
    "  DIR/tileset-TT/arrangements.json  the arrangements a save writes, with their properties\n"
    "  DIR/tileset-TT/arrangements.png   a picture of them, for looking at only\n"
    "  DIR/tileset-TT/palette-GG-I.gpl   each palette of the tileset (group GG, index I)\n";
constexpr std::string_view kNotes = "'tessaloon-tiles import' reads the folder back.\n";

// The bound is the most entries a tileset can store, less one because entries count from 0. How
// many this image really has is checked later by entry_refusal.
constexpr Option kPalette = number_option("--palette", "K", workspace::kCatalogueCapacity - 1,
                                          "the palette entry (0 = the tileset's first) the tile sheets are\n"
                                          "drawn with (default 0); a tileset with fewer entries uses its\n"
                                          "first, and the report names it");
constexpr Option kSubpalette = number_option("--subpalette", "S", workspace::kSubpaletteCount - 1,
                                             "the subpalette 0..5 of that entry (default 0)");
constexpr Option kColumns = sheet_columns_option(
    "tiles across the sheets: 32, as the Tiles view lays them out\n"
    "(default), or 16");
constexpr Option kNoPictures = switch_option("--no-pictures",
                                             "leave out arrangements.png, which is for looking at only and\n"
                                             "changes with every edit (one an earlier export left is removed);\n"
                                             "the manifest says whether pictures were written");
constexpr std::array kOptions = {kPalette, kSubpalette, kColumns, kNoPictures};

// Turns absent options into their defaults. The image's file length is not known from the command
// line, so run_export fills it in afterwards.
exchange::FolderExportOptions export_options(const CommandLine& line) {
    exchange::FolderExportOptions options;
    options.palette_entry = static_cast<int>(line.number(kPalette).value_or(0));
    options.subpalette = static_cast<int>(line.number(kSubpalette).value_or(0));
    options.columns = sheet_columns_given(line, kColumns).value_or(exchange::kDefaultSheetColumns);
    // The option is worded as a negative and the field as a positive: without the switch, pictures
    // are written.
    options.pictures = !line.has(kNoPictures);
    return options;
}

int palette_entries(const workspace::EditorState& state, int tileset) {
    return state.workspace.tileset(workspace::TilesetNumber{tileset}).catalogue.count;
}

// Shared by the refusal and the report. A count of 0 gives "no palette entries", 1 gives "1
// palette entry (0)" and 3 gives "3 palette entries (0..2)".
std::string entries_text(int count) {
    if (count == 0) return "no palette entries";
    return std::to_string(count) +
           (count == 1 ? " palette entry (0)" : " palette entries (0.." + std::to_string(count - 1) + ")");
}

// An entry no tileset has is a mistake: the refusal says how many the tilesets have.
Status<> entry_refusal(const workspace::EditorState& state, int entry) {
    // Comparing with the largest count is enough to tell whether some tileset has the entry. If
    // the largest is 5, entry 4 is accepted and entry 5 refused. If no tileset has entries, even
    // the default 0 is refused.
    int most = 0;
    for (int t = 0; t < workspace::kTilesetCount; ++t) most = std::max(most, palette_entries(state, t));
    if (entry < most) return {};
    return fail("--palette " + std::to_string(entry) +
                ": no tileset of this image has that palette entry; the most any has is " + entries_text(most));
}

// A tileset that lacks the entry asked for is drawn with its first, and the report says so.
void print_tilesets_without_entry(const workspace::EditorState& state, int entry) {
    // With entry 3, a tileset of five entries is passed over and one of two is reported as having
    // "2 palette entries (0..1)". Called after the export, so the lines describe sheets already
    // written.
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const int count = palette_entries(state, t);
        if (entry < count) continue;
        // The name is copied into a std::string because %s needs a terminating zero, which a
        // string view does not promise.
        std::printf("Tileset %s has %s: its sheets are drawn with entry 0\n",
                    std::string(workspace::kTilesetNames[std::size_t(t)]).c_str(), entries_text(count).c_str());
    }
}

int run_export(const CommandLine& line) {
    exchange::FolderExportOptions options = export_options(line);
    const std::filesystem::path image(line.operands[0]);
    const std::filesystem::path folder(line.operands[1]);

    const OpenedImage opened = open_image(image);
    // The status of a failed opening is passed on as it is, so the exit code keeps the difference
    // between a bad file and refused data.
    if (!opened.state) return opened.status;
    // A Status that tests false carries an error, so this branch is the refusal. It comes before
    // the export, so a mistaken --palette leaves the folder untouched.
    if (const Status<> refusal = entry_refusal(*opened.state, options.palette_entry); !refusal)
        return usage_error(kCommand, refusal.error().message);
    std::error_code error;
    options.image_file_bytes = std::filesystem::file_size(image, error);
    const Result<exchange::ExportedFolder> result = exchange::export_image_folder(*opened.state, folder, options);
    if (!result) {
        print_error("cannot export to '" + folder.string() + "': " + result.error().text());
        return kUsageOrFile;
    }
    // The summary and the notes on tilesets go to standard output, as this command writes its data
    // to a folder and has nothing else to send there.
    std::printf("Wrote %d files to %s\n", result->files_written, folder.string().c_str());
    print_tilesets_without_entry(*opened.state, options.palette_entry);
    return kDone;
}

}  // namespace

const Command kExportCommand = {
    .name = kCommand,
    .operands = "IMAGE DIR",
    .count = OperandCount::exactly(2),
    .summary = "write every tileset of a ROM image into a folder of PNG, JSON and palettes",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_export,
    .subcommands = {},
};

}  // namespace tessaloon::cli
