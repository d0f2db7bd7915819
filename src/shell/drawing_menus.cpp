/*
 * Adds the drawing items to a menu bar that already holds Copy, Show Grid and About, which serve
 * as the landmarks for where the new ones go. Each new item carries its command id as data and
 * passes that id to run_command when triggered. One table pairs tools with commands; the Tools
 * menu, the tool bar and the lookups in both directions are driven by it, so they cannot disagree.
 */
#include "shell/drawing_menus.hpp"

#include <array>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QToolBar>

#include "shell/menu_bar.hpp"

namespace tessaloon::shell {

namespace {

// The order here is the order of the items in the menu and on the tool bar. A tool left out gets
// no item, and tool_command answers the pencil's command for it.
constexpr std::array kToolCommands = {
    std::pair{workspace::DrawingTool::pencil, CommandId::tool_pencil},
    std::pair{workspace::DrawingTool::line, CommandId::tool_line},
    std::pair{workspace::DrawingTool::rectangle, CommandId::tool_rectangle},
    std::pair{workspace::DrawingTool::filled_rectangle, CommandId::tool_filled_rectangle},
    std::pair{workspace::DrawingTool::fill, CommandId::tool_fill},
    std::pair{workspace::DrawingTool::eyedropper, CommandId::tool_eyedropper},
};

// The shapes in tool_icon are laid out for this side in pixels, so another value needs new
// coordinates there.
constexpr int kIconSide = 16;

// A small picture of what the tool draws, for the tool bar.
QIcon tool_icon(workspace::DrawingTool tool) {
    QPixmap picture(kIconSide, kIconSide);
    // A new pixmap's contents are undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    switch (tool) {
    case workspace::DrawingTool::pencil: painter.drawPolyline(QPolygon({{2, 13}, {5, 8}, {9, 10}, {13, 3}})); break;
    case workspace::DrawingTool::line: painter.drawLine(2, 13, 13, 2); break;
    case workspace::DrawingTool::rectangle: painter.drawRect(2, 3, 11, 10); break;
    // fillRect covers exactly the width it is given, while drawRect's lines run through both
    // edges: 11 wide from 2 puts the right line at 13, and a fill needs 12 to reach that column.
    case workspace::DrawingTool::filled_rectangle: painter.fillRect(2, 3, 12, 11, Qt::black); break;
    case workspace::DrawingTool::fill:
        painter.drawRect(2, 3, 11, 10);
        painter.fillRect(5, 6, 6, 5, Qt::black);
        break;
    case workspace::DrawingTool::eyedropper:
        painter.drawLine(3, 12, 10, 5);
        painter.drawEllipse(9, 2, 4, 4);
        break;
    }
    return QIcon(picture);
}

// The menu owns the action as its parent, which menu_of depends on. The connection keeps its own
// copy of run_command, so the caller's may go away once the menus are built.
QAction* add_item(QMenu& menu, const QString& text, CommandId id, const std::function<void(CommandId)>& run_command) {
    auto* action = new QAction(text, &menu);
    action->setData(static_cast<int>(id));
    QObject::connect(action, &QAction::triggered, &menu, [run_command, id] { run_command(id); });
    menu.addAction(action);
    return action;
}

// Finds a menu through the parent of one of its items, so it works for items created with their
// menu as parent. For another parent the cast gives null, and the callers dereference the result.
QMenu* menu_of(QMenuBar& bar, CommandId member) { return qobject_cast<QMenu*>(menu_action(bar, member).parent()); }

void add_tile_items(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    QMenu& edit = *menu_of(bar, CommandId::copy);
    QAction& copy = menu_action(bar, CommandId::copy);
    // Built by hand because add_item appends, and this item has to stand before Copy.
    auto* cut = new QAction("Cu&t", &edit);
    cut->setData(static_cast<int>(CommandId::cut));
    QObject::connect(cut, &QAction::triggered, &edit, [run_command] { run_command(CommandId::cut); });
    edit.insertAction(&copy, cut);

    edit.addSeparator();
    QMenu* tile = edit.addMenu("&Tile");
    add_item(*tile, "Flip &Horizontally", CommandId::flip_horizontally, run_command);
    add_item(*tile, "Flip &Vertically", CommandId::flip_vertically, run_command);
    add_item(*tile, QString::fromUtf8("&Rotate 90\u00B0 Clockwise"), CommandId::rotate_clockwise, run_command);
    add_item(*tile, QString::fromUtf8("R&otate 90\u00B0 Counter-clockwise"), CommandId::rotate_counter_clockwise,
             run_command);
    tile->addSeparator();
    add_item(*tile, "Shift &Left", CommandId::shift_left, run_command);
    add_item(*tile, "Shift Ri&ght", CommandId::shift_right, run_command);
    add_item(*tile, "Shift &Up", CommandId::shift_up, run_command);
    add_item(*tile, "Shift &Down", CommandId::shift_down, run_command);
    tile->addSeparator();
    add_item(*tile, "&Clear", CommandId::clear_tile, run_command);
}

void add_tools(QMainWindow& window, const std::function<void(CommandId)>& run_command) {
    QMenuBar& bar = *window.menuBar();
    auto* tools = new QMenu("&Tools", &bar);
    bar.insertMenu(&menu_action(bar, CommandId::about), tools);
    // An action group is exclusive by default: checking one tool unchecks the one before, so code
    // that changes the tool needs to check just the new item.
    auto* group = new QActionGroup(tools);
    auto* tool_bar = new QToolBar("Tools", &bar);
    tool_bar->setObjectName("tools");
    tool_bar->setMovable(false);
    for (const auto& [tool, id] : kToolCommands) {
        // The length is passed along because the name's characters need not end in a zero.
        QAction* item = add_item(*tools,
                                 QString::fromLatin1(workspace::tool_name(tool).data(),
                                                     static_cast<qsizetype>(workspace::tool_name(tool).size())),
                                 id, run_command);
        item->setCheckable(true);
        item->setIcon(tool_icon(tool));
        group->addAction(item);
        // The same action is in the menu and on the bar, so its check mark, icon and command are
        // shared.
        tool_bar->addAction(item);
    }
    // In the menu bar's corner, above the tile editors: the client area keeps its place.
    tool_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tool_bar->setIconSize({kIconSide, kIconSide});
    bar.setCornerWidget(tool_bar, Qt::TopRightCorner);
}

void add_help(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    auto* help = new QMenu("&Help", &bar);
    bar.insertMenu(&menu_action(bar, CommandId::about), help);
    add_item(*help, "&Keys and Mouse", CommandId::keys_and_mouse, run_command);
}

// After Show Grid: off at every start, so the strip shows one subpalette as it always has.
void add_all_subpalettes(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    QMenu& view = *menu_of(bar, CommandId::show_grid);
    auto* item = new QAction("Show All Su&bpalettes", &view);
    item->setData(static_cast<int>(CommandId::show_all_subpalettes));
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, &view, [run_command] { run_command(CommandId::show_all_subpalettes); });
    const QList<QAction*> items = view.actions();
    // With Show Grid at position 2 of five items, the new one goes before the item at 3. When Show
    // Grid is last there is no such item, and insertAction with null appends.
    const qsizetype after_grid = items.indexOf(&menu_action(bar, CommandId::show_grid)) + 1;
    view.insertAction(after_grid < items.size() ? items[after_grid] : nullptr, item);
}

}  // namespace

// The Tools and Help menus are both inserted right before About, so adding Tools first puts it to
// the left of Help.
void build_drawing_menus(QMainWindow& window, const std::function<void(CommandId)>& run_command) {
    add_tile_items(*window.menuBar(), run_command);
    add_all_subpalettes(*window.menuBar(), run_command);
    add_tools(window, run_command);
    add_help(*window.menuBar(), run_command);
}

CommandId tool_command(workspace::DrawingTool tool) {
    for (const auto& [candidate, id] : kToolCommands) {
        if (candidate == tool) return id;
    }
    return CommandId::tool_pencil;
}

// Empty for an id that chooses no tool, which lets DrawingCommands::run go on to the tile
// commands.
std::optional<workspace::DrawingTool> chosen_tool(CommandId id) {
    for (const auto& [tool, candidate] : kToolCommands) {
        if (candidate == id) return tool;
    }
    return std::nullopt;
}

}  // namespace tessaloon::shell
