#pragma once

#include <functional>

#include <QString>

#include "shell/dialogs.hpp"
#include "shell/editor_views.hpp"
#include "shell/tile_clipboard.hpp"
#include "views/tile_drawing.hpp"
#include "views/tile_editor.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/tile_block.hpp"

class QWidget;

namespace tessaloon::shell {

// Edit → Copy, Cut and Paste: the tiles of the layer editor clicked last, which go to the
// system clipboard as an image too, or the current arrangement when Arrange or Arrangements
// was. The tiles Copy and Cut take are the current block, in Layer 2's tiles 512 places on when
// Layer 2 was clicked last; Paste puts the top-left tile of what it pastes at that layer's
// current tile.
class ClipboardCommands {
public:
    struct Reports {
        // After an edit of tiles: the tiles it changed and a note of its own, possibly empty.
        std::function<void(workspace::TileBlock, const QString&)> tiles_changed;
        // A note for the status bar.
        std::function<void(const QString&)> report;
    };

    ClipboardCommands(workspace::EditorState& state, Dialogs& dialogs, const EditorViews& views, Reports reports)
        : state_(state), dialogs_(dialogs), views_(views), reports_(std::move(reports)) {}

    void copy();
    // Cut and Paste return whether they acted, so that the window repaints. Cut acts on tiles
    // only: an arrangement has no empty state to leave behind. Paste with nothing to paste
    // shows a box that says why.
    bool cut();
    bool paste(QWidget* owner);

private:
    views::Layer layer() const;
    workspace::TileBlock block() const;
    views::SubpaletteColours current_subpalette() const;

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    const EditorViews& views_;
    Reports reports_;
    TileClipboard tile_clipboard_;
};

}  // namespace tessaloon::shell
