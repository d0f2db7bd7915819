#include "shell/menu_bar.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tessaloon::shell {

namespace {

QAction* add_command(QWidget& menu, const QString& text, CommandId id,
                     const std::function<void(CommandId)>& run_command) {
    auto* action = new QAction(text, &menu);
    action->setData(static_cast<int>(id));
    QObject::connect(action, &QAction::triggered, &menu, [run_command, id] { run_command(id); });
    menu.addAction(action);
    return action;
}

// The desktop's own keys for a standard command, or the usual ones where its key scheme has
// none (some schemes leave Quit unbound).
void set_standard_shortcut(QAction& action, QKeySequence::StandardKey key, const QKeySequence& usual) {
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    action.setShortcuts(bindings.isEmpty() ? QList<QKeySequence>{usual} : bindings);
}

}  // namespace

QKeySequence undo_shortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Z); }

// Spelled out: not every desktop's key scheme gives the standard Save As key a binding.
QKeySequence save_as_shortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }

FileMenuItems build_menu_bar(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    FileMenuItems items;
    QMenu* file = bar.addMenu("&File");
    set_standard_shortcut(*add_command(*file, "&Open...", CommandId::open, run_command), QKeySequence::Open,
                          QKeySequence(Qt::CTRL | Qt::Key_O));
    items.open_recent = file->addMenu("Open &Recent");
    items.save_to_current_file = add_command(*file, {}, CommandId::save_to_current_file, run_command);
    set_standard_shortcut(*items.save_to_current_file, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    add_command(*file, "&Save...", CommandId::save, run_command)->setShortcut(save_as_shortcut());
    file->addSeparator();
    set_standard_shortcut(*add_command(*file, "E&xit", CommandId::exit, run_command), QKeySequence::Quit,
                          QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = bar.addMenu("&Edit");
    QAction* undo = add_command(*edit, "&Undo", CommandId::undo, run_command);
    undo->setShortcut(undo_shortcut());

    add_command(bar, "&About", CommandId::about, run_command);
    return items;
}

}  // namespace tessaloon::shell
