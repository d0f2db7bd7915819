#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "cli/command_line.hpp"
#include "exchange/tile_sheet.hpp"

namespace tessaloon::cli {

// The options of the tile sheet conversions: "--palette FILE" (a GIMP, JASC or raw BGR555
// palette) and "--subpalette S", the 16 colours from colour 16 × S on.
inline constexpr std::string_view kSheetPaletteOption = "--palette";
inline constexpr std::string_view kSheetSubpaletteOption = "--subpalette";
inline constexpr std::array kSheetColourOptions = {kSheetPaletteOption, kSheetSubpaletteOption};

inline constexpr std::string_view kSheetColourHelp =
    "  --palette FILE   the colours, from a GIMP (.gpl), JASC (.pal) or raw BGR555 palette;\n"
    "                   without it a grey ramp from black (0) to white (15)\n"
    "  --subpalette S   which 16 colours of the palette: colours 16 × S .. 16 × S + 15\n"
    "                   (default 0)\n";

struct SheetColoursChoice {
    std::optional<exchange::SheetColours> colours;
    int status = 0;  // the exit status when there are none, already reported
};

SheetColoursChoice sheet_colours_option(std::string_view command, const CommandLine& line);

}  // namespace tessaloon::cli
