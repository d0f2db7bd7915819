#pragma once

#include <optional>
#include <string_view>

#include "views/view_text.hpp"
#include "views/view_update.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// The text box beside the sliders of "Palette Edit": the current colour as "#RRGGBB", each
// 5-bit component c shown as the byte c × 8, as the swatches show it.
ViewText colour_text(workspace::ColourComponents colour);

// What the box takes: "#RRGGBB", each byte read back by dropping its low three bits (the
// sliders' rule), or a BGR555 word of one to four hex digits after "$" or "0x", at most 7FFF.
// Blanks around the text are ignored and hex digits may be either case. None for anything
// else, the refusal the box shows with kColourTextTip.
std::optional<workspace::ColourComponents> parse_colour_text(std::string_view text);

inline constexpr std::string_view kColourTextTip = "type #RRGGBB or a BGR555 word such as $7FFF or 0x7FFF";

// Return in the box: the typed colour becomes the current colour as one colour action, and
// the shell syncs the sliders and refreshes. None, and nothing changed, when it is refused.
std::optional<ViewUpdate> enter_colour_text(workspace::EditorState& state, std::string_view text);

}  // namespace tessaloon::views
