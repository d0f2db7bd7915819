/*
 * Turns the current arrangement's property bytes into box texts and typed texts back into bytes.
 * On the way back each text goes through the lenient parser, which yields a number for whatever
 * was typed, and the low byte is kept; the strict digit test stands apart and does not stop a
 * store. The read-back joins the properties action in the undo history before it stores, and
 * property_edit_finished closes that action.
 */
#include "views/property_grid.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "workspace/edit_operations.hpp"

namespace tessaloon::views {

namespace {

// White space as the C locale's isspace() sees it.
constexpr bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// 0..15, or -1 for a character that is not a hexadecimal digit.
constexpr int hex_digit_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

PropertyBoxTexts property_box_texts(const workspace::EditorState& state) {
    const workspace::PropertyBlock& block =
        state.workspace.tileset(state.selection.tileset).properties[std::size_t(state.selection.arrangement.value)];
    PropertyBoxTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Two digits and the null that snprintf adds.
        char digits[3] = {};
        std::snprintf(digits, sizeof digits, "%02x", unsigned{block[i]});
        texts[i] = ViewText(std::string_view(digits, 2));
    }
    return texts;
}

std::int32_t parse_property_text(std::string_view text) {
    // The cut comes before white space is skipped, so spaces use up the limit: nine spaces and
    // "12" read as 1.
    text = text.substr(0, std::min(text.size(), kPropertyTextReadLimit));
    std::size_t at = 0;
    while (at < text.size() && is_space(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // A "0x" with no digit after it reads as the number 0 either way.
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("0x") || rest.starts_with("0X")) at += 2;

    // Ten characters hold at most ten digits, which a 64-bit sum takes without overflow.
    std::int64_t magnitude = 0;
    for (; at < text.size() && hex_digit_value(text[at]) >= 0; ++at)
        magnitude = magnitude * 16 + hex_digit_value(text[at]);

    const std::int64_t value = negative ? -magnitude : magnitude;
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    // "80000000" is one above the largest signed 32-bit value and is clamped to 0x7FFFFFFF, so the
    // byte stored for it is FF, not 00.
    return static_cast<std::int32_t>(std::clamp(value, kLeast, kMost));
}

// Stricter than the parser: "", " 1" and "+1" are refused here, though they parse as 0, 1 and 1.
bool property_text_is_byte(std::string_view text) {
    constexpr std::size_t kMostDigits = 2;
    const auto hex_digit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    return !text.empty() && text.size() <= kMostDigits && std::ranges::all_of(text, hex_digit);
}

std::uint8_t property_byte(std::string_view text) {
    // As unsigned, "-1" becomes 0xFFFFFFFF and stores FF; "1234" stores 34.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(parse_property_text(text)) & 0xFF);
}

void read_back_properties(workspace::EditorState& state, const std::array<std::string_view, kPropertyBoxCount>& texts) {
    workspace::PropertyBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = property_byte(texts[i]);
    // This comes before the store so that the change is made with the properties action already
    // open.
    state.undo_history.continue_action(workspace::ActionKind::properties);
    workspace::store_properties(state, block);
}

void property_edit_finished(workspace::EditorState& state) {
    state.undo_history.end_action(workspace::ActionKind::properties);
}

std::optional<int> property_box_at(ClientPoint point) {
    if (!kPropertyGridSize.contains(point)) return std::nullopt;
    // Row 2, column 3 is box 11, the same numbering by which the box texts and the block's bytes
    // are indexed.
    return point.x / kPropertyBoxPitch + kPropertyGridColumns * (point.y / kPropertyBoxPitch);
}

}  // namespace tessaloon::views
