#pragma once

#include <functional>

#include "shell/command_ids.hpp"
#include "shell/editor_views.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

class QMenuBar;

namespace tessaloon::shell {

// The Tools menu's and the Tile submenu's commands, and View → Show All Subpalettes. The tool is read from the settings
// at start-up, shown checked, and written back when the user chooses another. The Tile commands act on the tile of the
// layer editor clicked last (Layer 1 unless it was Layer 2); the flips act on the whole marked block when Tiles or
// Layer 1 was.
class DrawingCommands {
public:
    // `tiles_changed` hears of every Tile command that changed tiles, with the tiles it changed.
    using TilesChanged = std::function<void(workspace::TileBlock)>;
    DrawingCommands(workspace::EditorState& state, Settings& settings, QMenuBar& bar, EditorViews& views,
                    TilesChanged tiles_changed);

    // Runs one of those commands; false for any other, which is not theirs. The window
    // refreshes its views after either.
    bool run(CommandId id);

private:
    void choose_tool(workspace::DrawingTool tool);
    void transform(CommandId id);

    workspace::EditorState& state_;
    Settings& settings_;
    QMenuBar& bar_;
    EditorViews& views_;
    TilesChanged tiles_changed_;
};

}  // namespace tessaloon::shell
