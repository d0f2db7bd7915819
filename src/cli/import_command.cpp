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
    "Tile sheets may be indexed PNGs (colour indices 0..15) or RGB(A) PNGs whose colours are\n"
    "those of the palette the manifest names. A save that would overwrite bytes of the\n"
    "relocation area that no table of the image points to is refused with exit status 1\n"
    "unless --overwrite-foreign is given.\n";

constexpr std::array kOptions = {kBackupsOption, kOverwriteForeignOption};

void print_changes(const exchange::FolderImportResult& result) {
    for (std::size_t t = 0; t < result.changes.size(); ++t) {
        const exchange::TilesetChanges& changes = result.changes[t];
        std::string what;
        const auto add = [&what](bool changed, const char* part) {
            if (changed) what += (what.empty() ? "" : ", ") + std::string(part);
        };
        add(changes.tiles, "tiles");
        add(changes.entries, "arrangements");
        add(changes.properties, "properties");
        if (changes.palettes > 0)
            what += (what.empty() ? "" : ", ") + std::to_string(changes.palettes) +
                    (changes.palettes == 1 ? " palette" : " palettes");
        if (!what.empty()) std::printf("Tileset %zu: changed %s\n", t, what.c_str());
    }
}

int run_import(const CommandLine& line) {
    const std::filesystem::path image(line.operands[0]);
    const std::filesystem::path folder(line.operands[1]);
    const std::filesystem::path out(line.operands[2]);

    const OpenedImage opened = open_image(image);
    if (!opened.state) return opened.status;
    const exchange::FolderImportResult result = exchange::import_image_folder(*opened.state, folder);
    if (!result.imported()) {
        for (const exchange::Refusal& refusal : result.refusals)
            print_error("'" + (folder / refusal.file).string() + "': " + refusal.problem);
        print_error("nothing was imported and '" + out.string() + "' was not written");
        return kDataRefused;
    }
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
