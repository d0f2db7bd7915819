/*
 * Resolves the two palette options of the tile sheet commands into 16 named colours, or into an
 * exit status whose error has already been printed. Callers test colours first and return status
 * when it is empty.
 */
#include "cli/sheet_colours_option.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/palette_input.hpp"

namespace tessaloon::cli {

SheetColoursChoice sheet_colours_option(std::string_view command, const CommandLine& line) {
    const std::uint32_t subpalette = line.number(kSheetSubpaletteOption).value_or(0);
    const auto palette_name = line.value(kSheetPaletteOption);
    if (!palette_name) {
        // An explicit --subpalette 0 passes here too, since it equals the default.
        if (subpalette != 0) return {std::nullopt, usage_error(command, "--subpalette needs --palette")};
        return {exchange::grey_ramp(), kDone};
    }
    const std::filesystem::path path(*palette_name);
    int status = kDone;
    const auto palette = read_palette_input(path, status);
    if (!palette) return {std::nullopt, status};
    const exchange::ColourList& colours = palette->colours;
    // Subpalette 3 starts at colour 48, so the palette must hold at least 64 colours.
    const std::size_t first = subpalette * workspace::kColoursPerSubpalette;
    // This bound keeps the copy below inside the palette, which may hold fewer than 256 colours.
    if (colours.size() < first + workspace::kColoursPerSubpalette) {
        print_error("'" + path.string() + "': holds " + std::to_string(colours.size()) + " colours; subpalette " +
                    std::to_string(subpalette) + " needs colours " + std::to_string(first) + ".." +
                    std::to_string(first + workspace::kColoursPerSubpalette - 1));
        return {std::nullopt, kDataRefused};
    }
    exchange::SheetColours sheet;
    std::copy_n(colours.begin() + static_cast<std::ptrdiff_t>(first), sheet.colours.size(), sheet.colours.begin());
    sheet.name = "subpalette " + std::to_string(subpalette) + " of " + path.filename().string();
    return {std::move(sheet), kDone};
}

}  // namespace tessaloon::cli
