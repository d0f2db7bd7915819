#pragma once

#include <QString>
#include "shell/command_ids.hpp"

#include "shell/dialogs.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

class QWidget;

namespace tessaloon::shell {

struct ExchangeContext {
    workspace::EditorState& state;
    Dialogs& dialogs;
    Settings& settings;
    QWidget* owner;
};

// What an import did: whether the data changed, so that the window reloads the palette and
// repaints, and what to say in the status bar ("Imported tileset-06.png: read by colour, 12
// tiles changed").
struct ExchangeOutcome {
    bool changed = false;
    QString report;
};

// File → Export and File → Import for the current tileset, palette entry and subpalette: the
// file dialog, starting in the folder of the last export with a name filled in for an export,
// the file, and a message when something failed.
ExchangeOutcome run_exchange_command(const ExchangeContext& context, CommandId id);

// Whether the command is one of the six of the Export and Import submenus.
bool is_exchange_command(CommandId id);

}  // namespace tessaloon::shell
