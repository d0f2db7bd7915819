/*
 * Writes and reads JASC palettes as text: three header lines, then one line for each colour. The
 * reader checks the header from the top down and stops at the first problem, then requires exactly
 * the announced number of colour lines, so a truncated file is refused and doesn't yield a short
 * list.
 */
#include <charconv>
#include <string>

#include "exchange/palette_file.hpp"
#include "exchange/palette_text.hpp"

namespace tessaloon::exchange {

namespace {

constexpr std::string_view kMagic = "JASC-PAL";
constexpr std::string_view kVersion = "0100";
// Counted from 0, past the magic, the version and the number of colours.
constexpr std::size_t kFirstColourLine = 3;
// The format's own files end their lines so.
constexpr std::string_view kLineEnd = "\r\n";

// The number must fill the whole line and lie in 1..256: "16" is accepted, while "16 x", "0",
// "257" and an empty line are not.
std::optional<std::size_t> colour_count(std::string_view line) {
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (error != std::errc{} || end != line.data() + line.size() || count == 0 || count > kMostPaletteFileColours)
        return std::nullopt;
    return count;
}

}  // namespace

std::string write_jasc_palette(std::span<const workspace::Bgr555> colours) {
    std::string text = std::string(kMagic) + std::string(kLineEnd) + std::string(kVersion) + std::string(kLineEnd) +
                       std::to_string(colours.size()) + std::string(kLineEnd);
    for (const workspace::Bgr555 colour : colours) {
        text += colour_line(colour, Spacing::single) + std::string(kLineEnd);
    }
    return text;
}

Result<ColourList> read_jasc_palette(std::string_view text) {
    // Empty lines at the end are dropped before anything is counted, or they would be taken for
    // colour lines.
    std::vector<std::string_view> lines = text_lines(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines[0] != kMagic) return fail("line 1: a JASC palette starts with \"JASC-PAL\"");
    if (lines.size() < 2 || lines[1] != kVersion) return fail("line 2: expected the version \"0100\"");
    const auto count = lines.size() > 2 ? colour_count(lines[2]) : std::nullopt;
    if (!count) return fail("line 3: expected the number of colours, 1..256");
    // The subtraction can't wrap below zero, since a count exists only when there are at least
    // three lines.
    if (lines.size() - kFirstColourLine != *count) {
        return fail("line 3 announces " + std::to_string(*count) + " colours, but " +
                    std::to_string(lines.size() - kFirstColourLine) + " follow");
    }
    ColourList colours;
    for (std::size_t i = kFirstColourLine; i < lines.size(); ++i) {
        const auto colour = colour_from_line(lines[i]);
        if (!colour) return fail(line_problem(i, "expected red, green and blue, each 0..255"));
        colours.push_back(*colour);
    }
    return colours;
}

}  // namespace tessaloon::exchange
