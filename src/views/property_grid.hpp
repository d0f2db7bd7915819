#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "views/view_geometry.hpp"
#include "views/view_text.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::views {

// "Properties": the 16 property bytes of the current arrangement as hexadecimal texts in
// 16 boxes, box i for the cell in row i / 4, column i % 4.

using PropertyBoxTexts = std::array<ViewText, kPropertyBoxCount>;

// What Refresh views writes into the boxes: each byte as two lowercase hex digits.
PropertyBoxTexts property_box_texts(const workspace::EditorState& state);

// Only this many leading characters of a box count when it is read back.
inline constexpr std::size_t kPropertyTextReadLimit = 10;

// A box's text read as a base-16 number like strtol: leading white space, an optional sign,
// an optional "0x", then the longest run of hex digits; 0 without digits; clamped to the
// signed 32-bit range. Only the first kPropertyTextReadLimit characters count.
std::int32_t parse_property_text(std::string_view text);

// The byte a box's text stores: the low 8 bits of its parsed value.
std::uint8_t property_byte(std::string_view text);

// Whether a box's text is what the boxes are meant to hold: one or two hexadecimal digits,
// either case. Any other text is still read as above; the shell marks the box meanwhile
// with kPropertyTextTip.
bool property_text_is_byte(std::string_view text);
inline constexpr std::string_view kPropertyTextTip = "type 00 to FF";

// Reads all 16 boxes back and stores them as the current arrangement's property block; the
// boxes keep their texts and nothing is refreshed. Texts are one byte per character (the shell
// passes Latin-1; characters outside it become any byte that is neither a digit nor a space).
// Run it only after a refresh has rewritten all 16 texts, never between the rewrites.
// The first read-back of a box's edit opens a properties action; every keystroke until
// property_edit_finished belongs to it.
void read_back_properties(workspace::EditorState& state, const std::array<std::string_view, kPropertyBoxCount>& texts);

// The edit of a box is over: the focus left it, Return was pressed, or a refresh rewrote the
// boxes (they may show another arrangement now). The next keystroke is an action of its own.
void property_edit_finished(workspace::EditorState& state);

// The box under a button press in the grid, 0..15, or none outside the boxes.
std::optional<int> property_box_at(ClientPoint point);

constexpr int property_box_id(int box) { return kFirstPropertyBoxId + box; }

}  // namespace tessaloon::views
