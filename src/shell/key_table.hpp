#pragma once

#include <optional>

#include <QKeySequence>
#include <QList>
#include <QString>

#include "shell/command_ids.hpp"
#include "views/key_navigation.hpp"

class QKeyEvent;
class QMenuBar;

namespace tessaloon::shell {

// One key, click or gesture of the editor and what it does. A row with a command binds its
// keys to that command's menu item; a row with a navigation key binds its keys in the view
// that has the key focus; the other rows describe what the views do with the pointer.
struct KeyRow {
    // The documented keys, which the README lists and every desktop binds.
    QList<QKeySequence> keys;
    // The desktops' standard key for the row's command, whose keys this platform binds too.
    std::optional<QKeySequence::StandardKey> standard;
    // How the row reads when it has no keys, or where its keys act ("in Tiles").
    QString gesture;
    QString does;
    std::optional<CommandId> command;
    std::optional<views::NavigationKey> navigation;
};

// Every key, click and gesture, in the order Help → Keys and Mouse and the README list them.
const QList<KeyRow>& key_table();

// The keys a row binds on this platform: those of its standard key first, as the desktop
// lists them, then the documented keys they leave out.
QList<QKeySequence> bound_keys(const KeyRow& row);

// The keys bound to a command on this platform.
QList<QKeySequence> command_keys(CommandId id);

// Sets every command row's bound keys as the shortcuts of its menu item.
void bind_keys(QMenuBar& bar);

// The navigation key a key press stands for, if a row binds it.
std::optional<views::NavigationKey> navigation_key(const QKeyEvent& event);

// "Shift+U", "Ctrl+Shift+Z or Ctrl+Y", "Shift+drag in Tiles": the first column of a row in
// Help → Keys and Mouse, with the keys bound on this platform as it spells them.
QString row_input(const KeyRow& row);

// The text of Help → Keys and Mouse: one line per row, input and then what it does.
QString keys_and_mouse_text();

// The same rows as the README's Markdown table, with the documented keys only, so that it
// reads the same on every desktop.
QString keys_markdown_table();

}  // namespace tessaloon::shell
