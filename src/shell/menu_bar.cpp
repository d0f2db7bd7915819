/*
 * Builds the window's menus and finds an item again from its command. Each item made here holds
 * its command id twice: captured in the slot that passes it to run_command, and stored as the
 * action's data, by which menu_action later looks it up. Callers can therefore reach an item to
 * enable, check or rename it without keeping a pointer; the two members of FileMenuItems are
 * handed back directly. The code here holds no state of the editor, so checks and changing texts
 * are set from outside once the menus exist.
 */
#include "shell/menu_bar.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tessaloon::shell {

namespace {

// The action becomes a child of the menu because addAction takes no ownership; as a child it is
// deleted with the menu, and the recursive search in menu_action can reach it. `menu` is a plain
// QWidget so that the bar itself can take an item too, as it does for About.
QAction* add_command(QWidget& menu, const QString& text, CommandId id,
                     const std::function<void(CommandId)>& run_command) {
    auto* action = new QAction(text, &menu);
    action->setData(static_cast<int>(id));
    // The slot keeps its own copy of run_command, so the caller's function object may go once the
    // menus are built, but whatever it captured by reference must live as long as they do. With
    // the menu as context, the connection ends when the menu is deleted.
    QObject::connect(action, &QAction::triggered, &menu, [run_command, id] { run_command(id); });
    menu.addAction(action);
    return action;
}

}  // namespace

// The items of both the Export and the Import submenu.
const QString kTileSheetItem = QString::fromUtf8("Tile Sheet (PNG)\u2026");
const QString kPaletteItem = QString::fromUtf8("Palette\u2026");
const QString kArrangementsItem = QString::fromUtf8("Arrangements (JSON)\u2026");

// Items appear in the order of the calls. The letter after & is the item's mnemonic, and the
// letters set here do not repeat within a menu, which is why some stand inside a word: "Pa&tch"
// leaves P to "Open with &Patch…", and "E&xit" leaves E to "&Export". A new item needs a letter
// its menu has not used.
FileMenuItems build_menu_bar(QMenuBar& bar, const std::function<void(CommandId)>& run_command) {
    FileMenuItems items;
    QMenu* file = bar.addMenu("&File");
    add_command(*file, "&Open...", CommandId::open, run_command);
    items.open_recent = file->addMenu("Open &Recent");
    // Starts without a text, which follows the open file and is set through the returned pointer;
    // only its place in the menu is settled here.
    items.save_to_current_file = add_command(*file, {}, CommandId::save_to_current_file, run_command);
    add_command(*file, "&Save...", CommandId::save, run_command);
    add_command(*file, "Restore &Backup…", CommandId::restore_backup, run_command);
    // Checked as the settings say; the window stores each toggle.
    add_command(*file, "S&mallest Streams", CommandId::smallest_streams, run_command)->setCheckable(true);
    file->addSeparator();
    add_command(*file, "Open with &Patch…", CommandId::open_with_patch, run_command);
    add_command(*file, "Export Pa&tch…", CommandId::export_patch, run_command);
    file->addSeparator();
    QMenu* export_menu = file->addMenu("&Export");
    add_command(*export_menu, kTileSheetItem, CommandId::export_tile_sheet, run_command);
    add_command(*export_menu, kPaletteItem, CommandId::export_palette, run_command);
    add_command(*export_menu, kArrangementsItem, CommandId::export_arrangements, run_command);
    QMenu* import_menu = file->addMenu("&Import");
    add_command(*import_menu, kTileSheetItem, CommandId::import_tile_sheet, run_command);
    add_command(*import_menu, kPaletteItem, CommandId::import_palette, run_command);
    add_command(*import_menu, kArrangementsItem, CommandId::import_arrangements, run_command);
    add_command(*import_menu, QString::fromUtf8("Picture into Arrangements\u2026"), CommandId::import_picture,
                run_command);
    add_command(*file, "Lin&k Art Folder…", CommandId::link_art_folder, run_command);
    add_command(*file, "U&nlink Art Folder", CommandId::unlink_art_folder, run_command);
    file->addSeparator();
    add_command(*file, "E&xit", CommandId::exit, run_command);

    QMenu* edit = bar.addMenu("&Edit");
    // Undo and Redo name what they will act on, in their text and their tooltips.
    edit->setToolTipsVisible(true);
    add_command(*edit, "&Undo", CommandId::undo, run_command);
    add_command(*edit, "&Redo", CommandId::redo, run_command);
    edit->addSeparator();
    add_command(*edit, "&Copy", CommandId::copy, run_command);
    add_command(*edit, "&Paste", CommandId::paste, run_command);
    edit->addSeparator();
    add_command(*edit, "&Merge Duplicate Tiles", CommandId::merge_duplicates, run_command);
    add_command(*edit, "&Next Use of Tile", CommandId::next_use_of_tile, run_command);
    add_command(*edit, "Pre&vious Use of Tile", CommandId::previous_use_of_tile, run_command);
    edit->addSeparator();
    add_command(*edit, "Pr&eferences…", CommandId::preferences, run_command);

    QMenu* view = bar.addMenu("&View");
    add_command(*view, "Zoom &In", CommandId::zoom_in, run_command);
    add_command(*view, "Zoom &Out", CommandId::zoom_out, run_command);
    add_command(*view, "&Actual Size", CommandId::actual_size, run_command);
    view->addSeparator();
    // Checked or not as the window says: it owns the state and sets it after each toggle.
    add_command(*view, "Show &Selection", CommandId::show_selection, run_command)->setCheckable(true);
    // Qt flips the check of a checkable action before it emits triggered, so run_command can
    // already read the new state from the action.
    add_command(*view, "Show &Grid", CommandId::show_grid, run_command)->setCheckable(true);
    add_command(*view, "Show &Unused Tiles", CommandId::show_unused_tiles, run_command)->setCheckable(true);
    add_command(*view, "&Paint in Arrange", CommandId::paint_in_arrange, run_command)->setCheckable(true);
    view->addSeparator();
    add_command(*view, "&Reset View Positions", CommandId::reset_view_positions, run_command);
    view->addSeparator();
    add_command(*view, "Import &Messages", CommandId::import_messages, run_command);

    QMenu* run = bar.addMenu("&Run");
    add_command(*run, "Run in &Emulator", CommandId::run_in_emulator, run_command);

    add_command(bar, "&About", CommandId::about, run_command);
    return items;
}

// Searches the bar's children at every depth, submenus included, and returns the first match, so a
// command must belong to one item only. The reference is good as long as the menu that owns the
// action.
QAction& menu_action(QMenuBar& bar, CommandId id) {
    for (QAction* action : bar.findChildren<QAction*>()) {
        // Separators and the actions that open a menu are children as well but carry no data, and
        // toInt() of an empty QVariant is 0. Without the first two tests they would pass for the
        // command whose id is 0.
        if (!action->isSeparator() && action->menu() == nullptr && action->data().toInt() == static_cast<int>(id)) {
            return *action;
        }
    }
    // A reference leaves no way to report "not found", so a command without an item ends the
    // program here. qFatal does not return, hence no return statement after it.
    qFatal("the menu bar has no action for command %d", static_cast<int>(id));
}

}  // namespace tessaloon::shell
