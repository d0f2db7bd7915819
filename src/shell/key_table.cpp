/*
 * Keeps the editor's keys and gestures in one constant table and derives from it the menu
 * shortcuts, the views' navigation keys and two help texts. The four row builders fill a KeyRow so
 * that which optional fields are set decides who uses it: bind_keys and command_keys look at the
 * command, navigation_key at the navigation key, and the texts list the rows whatever they hold.
 * bound_keys merges the desktop's standard keys with the documented ones, for the shortcuts and
 * the on-screen text alike. The Markdown table bypasses it and spells the documented keys alone.
 * bind_keys looks up menu items, so the menus have to be built before it runs.
 */
#include "shell/key_table.hpp"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>

#include "shell/menu_bar.hpp"

namespace tessaloon::shell {

namespace {

using views::NavigationKey;

// The fields are filled by position, here and in the other builders, so a field added to the
// middle of KeyRow shifts the values after it. An empty gesture makes spelled_input show the keys
// alone.
KeyRow command(QList<QKeySequence> keys, CommandId id, const char* does) {
    return {std::move(keys), std::nullopt, {}, does, id, std::nullopt};
}

// A command the desktops have a standard key for. It keeps its documented keys as well: not
// every desktop's scheme binds every standard key (X11 has none for Save As or Preferences,
// Windows none for Quit), and the documented ones are the same everywhere.
KeyRow standard_command(QKeySequence::StandardKey standard, QList<QKeySequence> keys, CommandId id, const char* does) {
    // Stores the standard key itself rather than its key sequences: bound_keys asks the desktop
    // for those each time it is called.
    return {std::move(keys), standard, {}, does, id, std::nullopt};
}

// Leaves the command empty, so bind_keys never turns a bare arrow key into a menu shortcut. The
// gesture text is put after the key, as in "Left in Tiles, Arrangements or Palette".
KeyRow navigation(QKeySequence key, NavigationKey binds, const char* does) {
    return {{key}, std::nullopt, "in Tiles, Arrangements or Palette", does, std::nullopt, binds};
}

// Without keys, command or navigation key the row binds nothing and serves the texts alone; the
// handling of the gesture itself lies with the window and the views, and has to be kept in step by
// hand.
KeyRow gesture(const char* input, const char* does) {
    return {{}, std::nullopt, input, does, std::nullopt, std::nullopt};
}

// The order here is the order of both texts. A command needs all its keys in one row, as Redo has:
// with a second row, command_keys would still return the first row's keys, while bind_keys would
// leave the item with the last row's. Two commands must not share a key either, since Qt treats
// such a shortcut as ambiguous and triggers neither item.
QList<KeyRow> make_key_table() {
    return {
        standard_command(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}, CommandId::open, "Open an image"),
        standard_command(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}, CommandId::save_to_current_file,
                         "Save to the open file"),
        standard_command(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, CommandId::save,
                         "Save to a file you choose"),
        standard_command(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, CommandId::exit, "Quit"),
        command({QKeySequence(Qt::Key_F5)}, CommandId::run_in_emulator,
                "Run the image as it would be saved in the emulator"),
        standard_command(QKeySequence::Preferences, {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, CommandId::preferences,
                         "Show and change every setting"),
        standard_command(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, CommandId::undo,
                         "Undo the last action"),
        standard_command(QKeySequence::Redo,
                         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                         CommandId::redo, "Redo what Undo took back"),
        standard_command(QKeySequence::Cut, {QKeySequence(Qt::CTRL | Qt::Key_X)}, CommandId::cut,
                         "Cut the tile or the marked block of tiles"),
        standard_command(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}, CommandId::copy,
                         "Copy the tile, the marked block of tiles or the arrangement"),
        standard_command(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}, CommandId::paste,
                         "Paste at the current tile (as the block's top-left corner) or arrangement"),
        command({QKeySequence(Qt::Key_F3)}, CommandId::next_use_of_tile,
                "The next arrangement that uses the current tile"),
        command({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, CommandId::previous_use_of_tile,
                "The previous arrangement that uses the current tile"),
        command({QKeySequence(Qt::SHIFT | Qt::Key_H)}, CommandId::flip_horizontally,
                "Flip the tile, or the marked block as one picture, horizontally"),
        command({QKeySequence(Qt::SHIFT | Qt::Key_V)}, CommandId::flip_vertically,
                "Flip the tile, or the marked block as one picture, vertically"),
        command({QKeySequence(Qt::CTRL | Qt::Key_R)}, CommandId::rotate_clockwise, "Rotate the tile 90° clockwise"),
        command({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}, CommandId::rotate_counter_clockwise,
                "Rotate the tile 90° counter-clockwise"),
        command({QKeySequence(Qt::CTRL | Qt::Key_Left)}, CommandId::shift_left,
                "Shift the tile one pixel left, wrapping round"),
        command({QKeySequence(Qt::CTRL | Qt::Key_Right)}, CommandId::shift_right,
                "Shift the tile one pixel right, wrapping round"),
        command({QKeySequence(Qt::CTRL | Qt::Key_Up)}, CommandId::shift_up,
                "Shift the tile one pixel up, wrapping round"),
        command({QKeySequence(Qt::CTRL | Qt::Key_Down)}, CommandId::shift_down,
                "Shift the tile one pixel down, wrapping round"),
        command({QKeySequence(Qt::Key_Delete)}, CommandId::clear_tile, "Clear the tile to colour 0"),
        command({QKeySequence(Qt::Key_B)}, CommandId::tool_pencil, "Pencil: paint pixels, a drag as a connected line"),
        command({QKeySequence(Qt::Key_L)}, CommandId::tool_line, "Line: drag from end to end"),
        command({QKeySequence(Qt::Key_U)}, CommandId::tool_rectangle, "Rectangle: drag from corner to corner"),
        command({QKeySequence(Qt::SHIFT | Qt::Key_U)}, CommandId::tool_filled_rectangle,
                "Filled Rectangle: drag from corner to corner"),
        command({QKeySequence(Qt::Key_G)}, CommandId::tool_fill, "Fill: the area of one colour in the tile"),
        command({QKeySequence(Qt::Key_I)}, CommandId::tool_eyedropper, "Eyedropper: pick the colour under the pointer"),
        standard_command(QKeySequence::ZoomIn,
                         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                         CommandId::zoom_in, "Zoom in"),
        standard_command(QKeySequence::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, CommandId::zoom_out,
                         "Zoom out"),
        command({QKeySequence(Qt::CTRL | Qt::Key_0)}, CommandId::actual_size, "Actual size"),
        gesture("Ctrl+wheel", "Zoom in or out"),
        navigation(QKeySequence(Qt::Key_Left), NavigationKey::left, "The previous tile, arrangement column or colour"),
        navigation(QKeySequence(Qt::Key_Right), NavigationKey::right, "The next tile, arrangement column or colour"),
        navigation(QKeySequence(Qt::Key_Up), NavigationKey::up, "The tile, arrangement or colour above"),
        navigation(QKeySequence(Qt::Key_Down), NavigationKey::down, "The tile, arrangement or colour below"),
        navigation(QKeySequence(Qt::Key_PageUp), NavigationKey::page_up, "Eight rows of tiles, or a screen, back"),
        navigation(QKeySequence(Qt::Key_PageDown), NavigationKey::page_down, "Eight rows of tiles, or a screen, on"),
        navigation(QKeySequence(Qt::Key_Home), NavigationKey::home, "The first tile, arrangement or colour"),
        navigation(QKeySequence(Qt::Key_End), NavigationKey::end, "The last tile, arrangement or colour"),
        gesture("Click in Tiles", "Choose the current tile"),
        gesture("Shift+drag in Tiles", "Mark a block of tiles for Cut, Copy, Paste and the flips"),
        gesture("Left drag in Layer 1 or Layer 2", "Draw with the current tool"),
        gesture("Right click or Alt+click in Layer 1 or Layer 2", "Pick the pixel's colour"),
        gesture("Click in Palette", "Choose the current colour"),
        gesture("Click in Arrangements", "Choose the current arrangement"),
        gesture("Wheel in Arrangements", "Scroll the arrangements"),
        gesture("Left click in Arrange", "Place the current tile with the current subpalette"),
        gesture("Left drag in Arrange with View → Paint in Arrange",
                "Paint the block's pixels; with Shift, a shared tile is copied first"),
        gesture("Shift+click in Arrange", "Pick up the cell's tile"),
        gesture("Right click in Arrange", "Step the cell through its flips"),
        gesture("Tab or Shift+Tab in Properties", "The next or previous property box"),
    };
}

// The first column of a row: its keys as `format` spells them, then where they act, or the
// gesture alone.
QString spelled_input(const KeyRow& row, const QList<QKeySequence>& keys, QKeySequence::SequenceFormat format) {
    // Three shapes come out: two keys and no gesture give "Ctrl+Shift+Z or Ctrl+Y", a key with a
    // gesture gives "Home in Tiles, Arrangements or Palette", and no keys give the gesture as it
    // stands, without a leading space.
    QStringList spelled;
    for (const QKeySequence& key : keys) spelled.append(key.toString(format));
    const QString joined = spelled.join(" or ");
    if (joined.isEmpty()) return row.gesture;
    return row.gesture.isEmpty() ? joined : joined + ' ' + row.gesture;
}

}  // namespace

const QList<KeyRow>& key_table() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference or to a row in it.
    static const QList<KeyRow> table = make_key_table();
    return table;
}

QList<QKeySequence> bound_keys(const KeyRow& row) {
    QList<QKeySequence> keys;
    // The desktop's list may be empty, in which case the documented keys are all that is bound.
    if (row.standard) keys = QKeySequence::keyBindings(*row.standard);
    for (const QKeySequence& key : row.keys) {
        // If the desktop lists just Ctrl+Y for Redo, the result is Ctrl+Y, Ctrl+Shift+Z: the
        // documented Ctrl+Y is already there and is not repeated. The order matters, because Qt
        // displays the first shortcut of a menu item.
        if (!keys.contains(key)) keys.append(key);
    }
    return keys;
}

QList<QKeySequence> command_keys(CommandId id) {
    for (const KeyRow& row : key_table()) {
        // An empty optional never equals an id, so navigation and gesture rows are passed over.
        if (row.command == id) return bound_keys(row);
    }
    // A command without a row has no keys, which is not an error.
    return {};
}

void bind_keys(QMenuBar& bar) {
    for (const KeyRow& row : key_table()) {
        // setShortcuts replaces the item's whole list, so calling this again does not pile up
        // keys, and a shortcut given to the item earlier is lost. Items whose command has no row
        // are left alone.
        if (row.command) menu_action(bar, *row.command).setShortcuts(bound_keys(row));
    }
}

std::optional<views::NavigationKey> navigation_key(const QKeyEvent& event) {
    // The combination includes the modifiers held, so Ctrl+Left does not match the row for Left
    // and stays free for the command that shifts the tile.
    const QKeySequence pressed(event.keyCombination());
    for (const KeyRow& row : key_table()) {
        // The documented keys suffice here, because navigation rows have no standard key for
        // bound_keys to add.
        if (row.navigation && row.keys.contains(pressed)) return row.navigation;
    }
    return std::nullopt;
}

QString row_input(const KeyRow& row) { return spelled_input(row, bound_keys(row), QKeySequence::NativeText); }

QString keys_and_mouse_text() {
    QStringList lines;
    // The tab separates the two columns, so neither text of a row may contain one.
    for (const KeyRow& row : key_table()) lines.append(row_input(row) + "\t" + row.does);
    return lines.join('\n');
}

QString keys_markdown_table() {
    QStringList lines{"| Keys and mouse | Does |", "|---|---|"};
    for (const KeyRow& row : key_table()) {
        // The documented keys, spelled the same on every desktop, so that one README holds them.
        QString input = spelled_input(row, row.keys, QKeySequence::PortableText);
        // A bar in the input would end the Markdown cell early, hence the backslash. The
        // description goes in as written, so it must not contain a bar.
        lines.append("| " + input.replace('|', "\\|") + " | " + row.does + " |");
    }
    return lines.join('\n') + '\n';
}

}  // namespace tessaloon::shell
