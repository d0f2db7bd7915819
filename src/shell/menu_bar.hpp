#pragma once

#include <functional>

#include <QKeySequence>

#include "shell/command_ids.hpp"

class QAction;
class QMenuBar;

namespace tessaloon::shell {

// Ctrl+Z: Undo from every widget of the window. The property boxes pass it on rather than
// undoing their own typing.
QKeySequence undo_shortcut();

// "&File" (Open, Save, a separator, Exit), "&Edit" (Undo, also on Ctrl+Z), "&View" (zoom, the
// marks and grid, resetting the views' positions) and the "&About" command straight on the bar.
// Every action reports its command id to run_command.
void build_menu_bar(QMenuBar& bar, const std::function<void(CommandId)>& run_command);

// The bar's action for a command.
QAction& menu_action(QMenuBar& bar, CommandId id);

}  // namespace tessaloon::shell
