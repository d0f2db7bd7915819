#pragma once

#include <optional>
#include <string_view>

#include "cli/command_line.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::cli {

// The largest subpalette a 256-colour palette has.
inline constexpr std::uint32_t kLargestSheetSubpalette =
    exchange::kMostPaletteFileColours / workspace::kColoursPerSubpalette - 1;

// The options of the tile sheet conversions: "--palette FILE" (a GIMP, JASC or raw BGR555
// palette) and "--subpalette S", the 16 colours from colour 16 × S on.
inline constexpr Option kSheetPaletteOption =
    file_option("--palette", "FILE",
                "the colours, from a GIMP (.gpl), JASC (.pal) or raw BGR555 palette;\n"
                "without it a grey ramp from black (0) to white (15)");
inline constexpr Option kSheetSubpaletteOption =
    number_option("--subpalette", "S", kLargestSheetSubpalette,
                  "which 16 colours of the palette: colours 16 × S .. 16 × S + 15\n"
                  "(default 0)");

struct SheetColoursChoice {
    std::optional<exchange::SheetColours> colours;
    int status = 0;  // the exit status when there are none, already reported
};

SheetColoursChoice sheet_colours_option(std::string_view command, const CommandLine& line);

}  // namespace tessaloon::cli
