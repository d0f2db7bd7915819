/*
 * Turns a list of colours into GIMP palette text and back. Reading demands the magic first line,
 * skips header and comment lines wherever they stand, and takes each other line as one colour,
 * giving up at the first bad one.
 */
#include <string>

#include "exchange/palette_file.hpp"
#include "exchange/palette_text.hpp"

namespace tessaloon::exchange {

namespace {

constexpr std::string_view kMagic = "GIMP Palette";
// One row per subpalette when the palette is an image's.
constexpr int kColumns = 16;

bool is_header_or_comment(std::string_view line) {
    return line.empty() || line.starts_with('#') || line.starts_with("Name:") || line.starts_with("Columns:");
}

}  // namespace

std::string write_gimp_palette(std::span<const workspace::Bgr555> colours, std::string_view name) {
    std::string text =
        std::string(kMagic) + "\nName: " + std::string(name) + "\nColumns: " + std::to_string(kColumns) + "\n#\n";
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The label counts in rows of 16: colour 18 becomes subpalette 1 colour 2, as 18 / 16 is 1
        // and 18 % 16 is 2.
        text += colour_line(colours[i], Spacing::columns) + "\tsubpalette " + std::to_string(i / kColumns) +
                " colour " + std::to_string(i % kColumns) + "\n";
    }
    return text;
}

Result<ColourList> read_gimp_palette(std::string_view text) {
    const std::vector<std::string_view> lines = text_lines(text);
    if (lines.empty() || lines.front() != kMagic) return fail("line 1: a GIMP palette starts with \"GIMP Palette\"");
    ColourList colours;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (is_header_or_comment(lines[i])) continue;
        const auto colour = colour_from_line(lines[i]);
        if (!colour) return fail(line_problem(i, "expected red, green and blue, each 0..255"));
        // Tested before the colour is added, so a list exactly at the limit passes and the next
        // colour line is refused.
        if (colours.size() == kMostPaletteFileColours) return fail(line_problem(i, "more than 256 colours"));
        colours.push_back(*colour);
    }
    if (colours.empty()) return fail("holds no colours");
    return colours;
}

}  // namespace tessaloon::exchange
