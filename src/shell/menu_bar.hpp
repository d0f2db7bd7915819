#pragma once

#include <functional>

#include "shell/command_ids.hpp"

class QAction;
class QMenu;
class QMenuBar;

namespace tessaloon::shell {

// The items whose text or content follows the open file.
struct FileMenuItems {
    QAction* save_to_current_file = nullptr;
    QMenu* open_recent = nullptr;
};

// "&File" (Open, Open Recent, Save to the current file, Save, Restore Backup, the checkable
// Smallest Streams, the patch commands, the Export and Import submenus, linking an art folder,
// Exit), "&Edit" (Undo, Redo, a separator, Copy, Paste, a separator, Preferences), "&View"
// (zoom, the marks and grid, resetting the views' positions, Import Messages), "&Run" (Run in
// Emulator) and the "&About" command straight
// on the bar. Every action reports its command id to run_command; the Open Recent menu is left
// for the window to fill. The keys come from the key table (bind_keys), the one place that
// binds them.
FileMenuItems build_menu_bar(QMenuBar& bar, const std::function<void(CommandId)>& run_command);

// The bar's action for a command.
QAction& menu_action(QMenuBar& bar, CommandId id);

}  // namespace tessaloon::shell
