#pragma once

#include "workspace/undo_history.hpp"

class QMenuBar;

namespace tessaloon::shell {

// Names on Edit → Undo and Redo what they will act on ("Undo Paint"), in their tips too; each
// is off with nothing to act on, so that Ctrl+Z with nothing to undo does nothing.
void show_history_items(QMenuBar& bar, const workspace::UndoHistory& history);

}  // namespace tessaloon::shell
