/*
 * Puts the name of the next step, taken from the undo history, on the Undo and Redo menu items,
 * and disables an item that has no next step.
 */
#include "shell/history_items.hpp"

#include <optional>
#include <string_view>

#include <QAction>
#include <QMenuBar>

#include "shell/menu_bar.hpp"
#include "shell/messages.hpp"

namespace tessaloon::shell {

namespace {

void show_history_item(QAction& item, const QString& verb, std::optional<std::string_view> next) {
    const QString text = history_item_text(verb, next);
    // Only the menu text gets the ampersand, which makes its first letter the access key; the tips
    // take the text without it.
    item.setText('&' + text);
    item.setStatusTip(text);
    item.setToolTip(text);
    item.setEnabled(next.has_value());
}

}  // namespace

void show_history_items(QMenuBar& bar, const workspace::UndoHistory& history) {
    show_history_item(menu_action(bar, CommandId::undo), "Undo", history.next_undo_name());
    show_history_item(menu_action(bar, CommandId::redo), "Redo", history.next_redo_name());
}

}  // namespace tessaloon::shell
