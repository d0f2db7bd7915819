#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "exchange/image_folder.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "export";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles export IMAGE DIR [--palette K] [--subpalette S]\n"
    "\n"
    "Opens the ROM image as the editor would and writes every tileset into the folder DIR,\n"
    "for scripts and version control:\n"
    "\n"
    "  DIR/manifest.json                 the image and, for each tileset, its files\n"
    "  DIR/tileset-TT/tiles.png          tiles 0..895 as an indexed PNG, 16 tiles across\n"
    "  DIR/tileset-TT/arrangements.json  the arrangements a save writes, with their properties\n"
    "  DIR/tileset-TT/arrangements.png   a picture of them, for looking at only\n"
    "  DIR/tileset-TT/palette-GG-I.gpl   each palette of the tileset (group GG, index I)\n"
    "\n"
    "  --palette K      the palette entry (0 = the tileset's first) the tile sheets are drawn\n"
    "                   with; a tileset with fewer entries uses its first (default 0)\n"
    "  --subpalette S   the subpalette 0..5 of that entry (default 0)\n"
    "\n"
    "'tessaloon-tiles import' reads the folder back.\n";

constexpr std::string_view kPaletteOption = "--palette";
constexpr std::string_view kSubpaletteOption = "--subpalette";
constexpr std::array kValueOptions = {kPaletteOption, kSubpaletteOption};

std::optional<exchange::FolderExportOptions> export_options(const CommandLine& line) {
    exchange::FolderExportOptions options;
    if (const auto text = line.value(kPaletteOption)) {
        const auto entry = parse_number(*text, workspace::kCatalogueCapacity - 1);
        if (!entry) return std::nullopt;
        options.palette_entry = static_cast<int>(*entry);
    }
    if (const auto text = line.value(kSubpaletteOption)) {
        const auto subpalette = parse_number(*text, workspace::kSubpaletteCount - 1);
        if (!subpalette) return std::nullopt;
        options.subpalette = static_cast<int>(*subpalette);
    }
    return options;
}

}  // namespace

int run_export(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = kValueOptions, .switches = {}});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    auto options = export_options(line);
    if (!options) return usage_error(kCommand, "--palette takes a number 0..59, --subpalette a number 0..5");
    const std::filesystem::path image(line.operands[0]);
    const std::filesystem::path folder(line.operands[1]);

    const OpenedImage opened = open_image(image);
    if (!opened.state) return opened.status;
    std::error_code error;
    options->image_file_bytes = std::filesystem::file_size(image, error);
    const exchange::FolderExportResult result = exchange::export_image_folder(*opened.state, folder, *options);
    if (!result.exported()) {
        print_error("cannot export to '" + folder.string() + "': " + result.problem);
        return kUsageOrFile;
    }
    std::printf("Wrote %d files to %s\n", result.files_written, folder.string().c_str());
    return kDone;
}

}  // namespace tessaloon::cli
