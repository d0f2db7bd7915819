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

}  // namespace

QKeySequence undo_shortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Z); }

void build_menu_bar(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    QMenu* file = bar.addMenu("&File");
    add_command(*file, "&Open...", CommandId::open, run_command);
    add_command(*file, "&Save...", CommandId::save, run_command);
    file->addSeparator();
    add_command(*file, "E&xit", CommandId::exit, run_command);

    QMenu* edit = bar.addMenu("&Edit");
    QAction* undo = add_command(*edit, "&Undo", CommandId::undo, run_command);
    undo->setShortcut(undo_shortcut());

    add_command(bar, "&About", CommandId::about, run_command);
}

}  // namespace tessaloon::shell
