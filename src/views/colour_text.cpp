/*
 * Formats a colour as text and reads typed text back into three 5-bit components. The prefix alone
 * picks the reader: "#" leads to from_rgb, "$" and "0x" to from_word, and both check the digits
 * before converting. Refusal is an empty optional handed up through the calls, so
 * enter_colour_text touches the state only once a colour has been read in full.
 */
#include "views/colour_text.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::views {

using workspace::ColourComponents;

namespace {

constexpr int kByteShift = 3;
constexpr std::uint32_t kLargestWord = 0x7FFF;
constexpr std::size_t kRgbDigits = 6;
constexpr std::size_t kMostWordDigits = 4;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A character that is not blank exists here, so the second search cannot fail. For " $7F "
    // first is 1 and last is 3, giving length 3.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole of `digits` as a hexadecimal number.
std::optional<std::uint32_t> hex_number(std::string_view digits) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, fault] = std::from_chars(digits.data(), end, value, 16);
    // from_chars stops quietly at the first character it cannot use, so "12G4" would read as 12
    // without the test against end.
    if (digits.empty() || fault != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// A leading "+" or "-" is no part of a colour, though from_chars would let a "-" through.
bool plain_digits(std::string_view digits) { return !digits.empty() && digits.front() != '-' && digits.front() != '+'; }

std::optional<ColourComponents> from_rgb(std::string_view digits) {
    // The length must be exact, so a short form such as "#FFF" is refused, not expanded.
    if (digits.size() != kRgbDigits || !plain_digits(digits)) return std::nullopt;
    const std::optional<std::uint32_t> rgb = hex_number(digits);
    if (!rgb) return std::nullopt;
    return workspace::components_of(workspace::DisplayColour{*rgb});
}

std::optional<ColourComponents> from_word(std::string_view digits) {
    if (digits.size() > kMostWordDigits || !plain_digits(digits)) return std::nullopt;
    const std::optional<std::uint32_t> word = hex_number(digits);
    // Four digits can reach FFFF, but a colour word has 15 bits, so "$8000" is refused and "$7FFF"
    // is the largest taken.
    if (!word || *word > kLargestWord) return std::nullopt;
    return workspace::components_of(workspace::to_display(workspace::Bgr555{static_cast<std::uint16_t>(*word)}));
}

}  // namespace

ViewText colour_text(ColourComponents colour) {
    std::array<char, ViewText::kCapacity + 1> text{};
    // Component 5 becomes 40, printed as 28, and 31 becomes 248, printed as F8. White therefore
    // reads "#F8F8F8", and components within 0..31 always fill two digits each.
    const int length = std::snprintf(text.data(), text.size(), "#%02X%02X%02X", colour.red << kByteShift,
                                     colour.green << kByteShift, colour.blue << kByteShift);
    return ViewText(std::string_view(text.data(), static_cast<std::size_t>(length)));
}

std::optional<ColourComponents> parse_colour_text(std::string_view text) {
    const std::string_view entry = trimmed(text);
    if (entry.starts_with('#')) return from_rgb(entry.substr(1));
    if (entry.starts_with('$')) return from_word(entry.substr(1));
    if (entry.starts_with("0x") || entry.starts_with("0X")) return from_word(entry.substr(2));
    // Digits without a prefix are refused, since nothing would tell an RGB value from a colour
    // word.
    return std::nullopt;
}

std::optional<ViewUpdate> enter_colour_text(workspace::EditorState& state, std::string_view text) {
    const std::optional<ColourComponents> colour = parse_colour_text(text);
    if (!colour) return std::nullopt;
    workspace::set_colour(state, *colour);
    // The working palette is reloaded after the write, so that the refresh shows the new colour.
    workspace::reload_working_palette(state);
    return ViewUpdate::sync_sliders_and_refresh_views;
}

}  // namespace tessaloon::views
