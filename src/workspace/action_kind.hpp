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
    case ActionKind::import_picture: return "Import Picture";
    case ActionKind::merge_duplicates: return "Merge Duplicate Tiles";
    }
    return {};
}

}  // namespace tessaloon::workspace
