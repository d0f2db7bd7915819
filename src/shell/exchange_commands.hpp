#pragma once

#include "shell/command_ids.hpp"
#include "shell/dialogs.hpp"
#include "workspace/editor_state.hpp"

class QWidget;

namespace tessaloon::shell {

// File → Export and File → Import for the current tileset, palette entry and subpalette: the
// file dialog, the file, and a message when something failed. Returns whether the data
// changed, so that the window reloads the palette and repaints.
bool run_exchange_command(workspace::EditorState& state, Dialogs& dialogs, QWidget* owner, CommandId id);

// Whether the command is one of the six of the Export and Import submenus.
bool is_exchange_command(CommandId id);

}  // namespace tessaloon::shell
