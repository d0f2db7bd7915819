#pragma once

#include <string_view>

namespace tessaloon::workspace {

// What one undoable action did, for the Undo and Redo items to say what they will act on.
// An edit that makes itself one action adds its kind here with its name.
enum class ActionKind {
    paint,
    place_tile,
    cycle_flips,
    colour,
    properties,
    paste,
    import,
    line,
    rectangle,
    fill,
    flip_horizontally,
    flip_vertically,
    rotate_clockwise,
    rotate_counter_clockwise,
    shift_left,
    shift_right,
    shift_up,
    shift_down,
    clear,
    cut,
    import_picture,
    merge_duplicates,
};

// "Paint", "Colour": the words that follow "Undo" or "Redo".
constexpr std::string_view action_name(ActionKind kind) {
    switch (kind) {
    case ActionKind::paint: return "Paint";
    case ActionKind::place_tile: return "Place Tile";
    case ActionKind::cycle_flips: return "Cycle Flips";
    case ActionKind::colour: return "Colour";
    case ActionKind::properties: return "Properties";
    case ActionKind::paste: return "Paste";
    case ActionKind::import: return "Import";
    case ActionKind::line: return "Line";
    case ActionKind::rectangle: return "Rectangle";
    case ActionKind::fill: return "Fill";
    case ActionKind::flip_horizontally: return "Flip Horizontally";
    case ActionKind::flip_vertically: return "Flip Vertically";
    case ActionKind::rotate_clockwise: return "Rotate Clockwise";
    case ActionKind::rotate_counter_clockwise: return "Rotate Counter-clockwise";
    case ActionKind::shift_left: return "Shift Left";
    case ActionKind::shift_right: return "Shift Right";
    case ActionKind::shift_up: return "Shift Up";
    case ActionKind::shift_down: return "Shift Down";
    case ActionKind::clear: return "Clear";
    case ActionKind::cut: return "Cut";
    case ActionKind::import_picture: return "Import Picture";
    case ActionKind::merge_duplicates: return "Merge Duplicate Tiles";
    }
    return {};
}

}  // namespace tessaloon::workspace
