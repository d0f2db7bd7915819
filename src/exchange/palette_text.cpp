/*
 * Splits palette text into lines and converts between one line of it and one colour. A line is
 * read by three calls that share one view of it: each takes its number off the front, so red,
 * green and blue have to be asked for in that order. Reading narrows 8-bit numbers to 5 bits,
 * while writing passes through the display conversion and prints 8-bit numbers again.
 */
#include "exchange/palette_text.hpp"

#include <charconv>
#include <cstdio>

namespace tessaloon::exchange {

namespace {

constexpr int kLargestComponent = 255;
// Drops the low three bits: 255 becomes 31, and 7 becomes 0.
constexpr int kDisplayShift = 3;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::optional<int> next_component(std::string_view& rest) {
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{} || value < 0 || value > kLargestComponent) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // The number has to end at a blank or the line's end, so "12a" and "255,0" are refused.
    if (!rest.empty() && !is_blank(rest.front())) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // Text that ends in a line feed leaves nothing behind it and adds no empty last line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<workspace::Bgr555> colour_from_line(std::string_view line) {
    const auto red = next_component(line);
    if (!red) return std::nullopt;
    const auto green = next_component(line);
    if (!green) return std::nullopt;
    const auto blue = next_component(line);
    if (!blue) return std::nullopt;
    return workspace::to_bgr555({*red >> kDisplayShift, *green >> kDisplayShift, *blue >> kDisplayShift});
}

std::string colour_line(workspace::Bgr555 colour, Spacing spacing) {
    const std::uint32_t rgb = workspace::to_display(colour).value;
    // The longest text, "255 255 255", takes 11 characters and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, spacing == Spacing::columns ? "%3u %3u %3u" : "%u %u %u", (rgb >> 16) & 0xFF,
                  (rgb >> 8) & 0xFF, rgb & 0xFF);
    return text;
}

std::string line_problem(std::size_t line_index, std::string_view what) {
    return "line " + std::to_string(line_index + 1) + ": " + std::string(what);
}

}  // namespace tessaloon::exchange
