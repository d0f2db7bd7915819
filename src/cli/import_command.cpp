/*
 * Applies a folder of files to a ROM image held in memory and saves the result. The editor state
 * passes through the steps in order: open_image fills it, import_image_folder changes it and
 * save_image_and_report writes it out. A step that fails ends the command, and the save comes
 * last, so a refused folder never reaches OUT.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "cli/saved_image.hpp"
#include "exchange/image_folder.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Opens the ROM image IMAGE, reads the folder DIR that 'tessaloon-tiles export' wrote, applies\n"
    "everything in it that differs from IMAGE as the editor's edits would, and saves the result\n"
    "to OUT as the editor's Save does, printing its report. Every file except the manifest may\n"
    "be missing; a missing file leaves its part of the image as it is. A tileset whose tiles or\n"
    "arrangements did not change is not stored again.\n"
    "\n"
    "Every file is checked before anything is applied: when one is refused, each refused file\n"
    "is named with the place and the reason, the exit status is 1 and OUT is left as it was.\n"
    "\n"
    "A tile sheet is 256 × 224 pixels (32 tiles across) or 128 × 448 (16 across). An indexed\n"
    "PNG whose palette is the subpalette the manifest names is read by index; any other PNG\n"
    "(another palette, grey, RGB, RGBA) by colour: transparent pixels are index 0, a pixel\n"
    "whose index has its colour keeps it, others take the lowest index of their colour, and\n"
    "a colour the subpalette does not hold refuses the sheet, naming the pixel and its tile.\n"
    "For each tileset it prints how the sheet was read and what changed:\n"
    "  Tileset 4: read by colour, 12 tiles changed; 448 arrangements → 0; 1 palette changed\n"
    "A save that would overwrite bytes of the relocation area that no table of the image\n"
    "points to is refused with exit status 1 unless --overwrite-foreign is given.\n";

// Both options concern the save: run_import does not look at them itself but hands the whole line
// to save_options.
constexpr std::array kOptions = {kBackupsOption, kOverwriteForeignOption};

// The position in result.changes is the tileset's number, counted from 0. A tileset whose text is
// empty gets no line.
void print_changes(const exchange::FolderImportResult& result) {
    for (std::size_t t = 0; t < result.changes.size(); ++t) {
        const std::string text = exchange::tileset_changes_text(result.changes[t]);
        if (!text.empty()) std::printf("Tileset %zu: %s\n", t, text.c_str());
    }
}

int run_import(const CommandLine& line) {
    const std::filesystem::path image(line.operands[0]);
    const std::filesystem::path folder(line.operands[1]);
    const std::filesystem::path out(line.operands[2]);

    const OpenedImage opened = open_image(image);
    // open_image has already printed the reason, so the status is passed on without a second
    // message.
    if (!opened.state) return opened.status;
    const exchange::FolderImportResult result = exchange::import_image_folder(*opened.state, folder);
    if (!result.imported()) {
        // Each refusal gets its own line, so one run shows all the files to mend. The file is
        // shown behind the folder's path, so it can be found from where the command was started.
        for (const exchange::Refusal& refusal : result.refusals)
            print_error("'" + (folder / refusal.file).string() + "': " + refusal.problem);
        // This closing line holds because the return below comes before the only call that saves.
        print_error("nothing was imported and '" + out.string() + "' was not written");
        return kDataRefused;
    }
    // The changes are printed before the save, so they are listed even when the save is then
    // refused.
    print_changes(result);
    return save_image_and_report(*opened.state, out, save_options(line));
}

}  // namespace

const Command kImportCommand = {
    .name = "import",
    .operands = "IMAGE DIR OUT",
    .count = OperandCount::exactly(3),
    .summary = "apply such a folder to a ROM image and save the result",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_import,
    .subcommands = {},
};

}  // namespace tessaloon::cli
