/*
 * Carries out the drawing and tile commands of the menus. run sorts a command id into the
 * subpalette switch, a tool or a tile transform, and answers false for the rest so that the caller
 * can try elsewhere. The chosen tool lives in three places, the editor state, the checked menu
 * item and the settings, and the constructor and choose_tool keep them alike.
 */
#include "shell/drawing_commands.hpp"

#include <QAction>
#include <QMenuBar>

#include "shell/drawing_menus.hpp"
#include "shell/menu_bar.hpp"
#include "views/tile_editor.hpp"
#include "workspace/tile_transforms.hpp"

namespace tessaloon::shell {

namespace {

using workspace::TileTransform;

// The one list of tile commands: run uses an empty result to tell that an id belongs elsewhere.
std::optional<TileTransform> transform_of(CommandId id) {
    switch (id) {
    case CommandId::flip_horizontally: return TileTransform::flip_horizontally;
    case CommandId::flip_vertically: return TileTransform::flip_vertically;
    case CommandId::rotate_clockwise: return TileTransform::rotate_clockwise;
    case CommandId::rotate_counter_clockwise: return TileTransform::rotate_counter_clockwise;
    case CommandId::shift_left: return TileTransform::shift_left;
    case CommandId::shift_right: return TileTransform::shift_right;
    case CommandId::shift_up: return TileTransform::shift_up;
    case CommandId::shift_down: return TileTransform::shift_down;
    case CommandId::clear_tile: return TileTransform::clear;
    default: return std::nullopt;
    }
}

bool is_flip(TileTransform transform) {
    return transform == TileTransform::flip_horizontally || transform == TileTransform::flip_vertically;
}

}  // namespace

DrawingCommands::DrawingCommands(workspace::EditorState& state, Settings& settings, QMenuBar& bar, EditorViews& views,
                                 TilesChanged tiles_changed)
    : state_(state), settings_(settings), bar_(bar), views_(views), tiles_changed_(std::move(tiles_changed)) {
    state_.drawing.tool = settings_.tool();
    // The tool items must be in the menu bar by now. setChecked does not emit triggered, so this
    // does not run the command.
    menu_action(bar_, tool_command(state_.drawing.tool)).setChecked(true);
}

bool DrawingCommands::run(CommandId id) {
    if (id == CommandId::show_all_subpalettes) {
        // Qt flips a checkable item before it emits triggered, so isChecked is already the new
        // state.
        views_.show_all_subpalettes(menu_action(bar_, id).isChecked());
        return true;
    }
    if (const std::optional<workspace::DrawingTool> tool = chosen_tool(id)) {
        choose_tool(*tool);
        return true;
    }
    if (!transform_of(id)) return false;
    transform(id);
    return true;
}

void DrawingCommands::choose_tool(workspace::DrawingTool tool) {
    state_.drawing.tool = tool;
    menu_action(bar_, tool_command(tool)).setChecked(true);
    if (settings_.tool() != tool) settings_.set_tool(tool);
}

void DrawingCommands::transform(CommandId id) {
    // run has checked that the id names a transform, which this dereference relies on.
    const TileTransform transform = *transform_of(id);
    // Any other subject, an arrangement included, counts as Layer 1.
    const bool layer_two = views_.clipboard_subject() == EditorViews::ClipboardSubject::layer_two_tile;
    const workspace::TileBlock block = workspace::current_block(state_.selection);
    // With a 2 by 1 block marked, a flip takes both tiles as one picture, while a rotation or
    // shift still goes to the single tile below.
    if (is_flip(transform) && !layer_two && block.columns * block.rows > 1) {
        if (workspace::flip_block(state_, block, transform)) tiles_changed_(block);
        return;
    }
    const workspace::TileNumber tile = views::edited_tile(state_, layer_two ? views::Layer::two : views::Layer::one);
    if (workspace::transform_tile(state_, tile, transform)) tiles_changed_(workspace::TileBlock{tile});
}

}  // namespace tessaloon::shell
