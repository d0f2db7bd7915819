// The menu bar: texts with their access keys, order, command ids and what each command does.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <optional>

#include "shell/command_ids.hpp"
#include "shell/key_table.hpp"
#include "shell_fixture.hpp"
#include "version.hpp"

using tessaloon::testing::EditorWindow;

namespace {

// "text=id" for each action, "-" for a separator.
QStringList describe(const QList<QAction*>& actions) {
    // An action without data gives an empty string after the "=", so a drop-down such as Export
    // reads "&Export=", while a command reads like "&Open...=4".
    QStringList items;
    for (const QAction* action : actions) {
        items << (action->isSeparator() ? QString("-") : action->text() + "=" + action->data().toString());
    }
    return items;
}

// Finds a command wherever it sits, as findChildren also descends into the submenus. Returns null
// when no entry has the id; the tests use the result without checking, so they may only ask for
// commands that have a menu entry.
QAction* action_with_id(QMainWindow& window, tessaloon::shell::CommandId id) {
    for (QAction* action : window.menuBar()->findChildren<QAction*>()) {
        // Separators and drop-downs are passed over because data that was never set converts to 0,
        // which must not be taken for a command id.
        if (!action->isSeparator() && action->menu() == nullptr && action->data().toInt() == static_cast<int>(id)) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void TheBarHoldsFileEditViewRunToolsHelpAndTheAboutCommandInOrder() {
        EditorWindow editor;
        const QList<QAction*> bar = editor.window().menuBar()->actions();
        // Checked first because a failed QCOMPARE leaves the test, which keeps the indexing below
        // within the list.
        QCOMPARE(bar.size(), 7);
        QCOMPARE(bar[0]->text(), QString("&File"));
        QCOMPARE(bar[1]->text(), QString("&Edit"));
        QCOMPARE(bar[2]->text(), QString("&View"));
        QCOMPARE(bar[3]->text(), QString("&Run"));
        QCOMPARE(bar[4]->text(), QString("&Tools"));
        QCOMPARE(bar[5]->text(), QString("&Help"));
        QCOMPARE(bar[6]->text(), QString("&About"));
        QVERIFY(bar[6]->menu() == nullptr);  // a command on the bar itself, not a drop-down
        QCOMPARE(bar[6]->data().toInt(), 2);

        // The texts are compared character by character: "&Open..." ends in three dots, while
        // "Open with &Patch…" ends in a single ellipsis character. The ampersand marks the access
        // key, so moving it within a text fails here as well.
        QCOMPARE(
            describe(bar[0]->menu()->actions()),
            QStringList({"&Open...=4", "Open &Recent=", "Save to Current File=70", "&Save...=5", "Restore &Backup…=72",
                         "S&mallest Streams=46", "-", "Open with &Patch…=61", "Export Pa&tch…=60", "-",
                         "&Export=", "&Import=", "Lin&k Art Folder…=73", "U&nlink Art Folder=74", "-", "E&xit=1"}));
        QCOMPARE(describe(bar[1]->menu()->actions()),
                 QStringList({"&Undo=24", "&Redo=25", "-", "Cu&t=31", "&Copy=26", "&Paste=27", "-",
                              "&Merge Duplicate Tiles=28", "&Next Use of Tile=29", "Pre&vious Use of Tile=30", "-",
                              "Pr&eferences…=32", "-", "&Tile="}));
        // Reaches the Tile submenu as the last entry of Edit, so an entry added after it would
        // have to change this line too.
        QCOMPARE(describe(bar[1]->menu()->actions().last()->menu()->actions()),
                 QStringList({"Flip &Horizontally=90", "Flip &Vertically=91", "&Rotate 90° Clockwise=92",
                              "R&otate 90° Counter-clockwise=93", "-", "Shift &Left=94", "Shift Ri&ght=95",
                              "Shift &Up=96", "Shift &Down=97", "-", "&Clear=98"}));
        QCOMPARE(describe(bar[3]->menu()->actions()), QStringList({"Run in &Emulator=110"}));
        QCOMPARE(describe(bar[4]->menu()->actions()), QStringList({"Pencil=80", "Line=81", "Rectangle=82",
                                                                   "Filled Rectangle=83", "Fill=84", "Eyedropper=85"}));
        QCOMPARE(describe(bar[5]->menu()->actions()), QStringList({"&Keys and Mouse=100"}));
    }

    void FileCommandsHaveTheDesktopShortcuts() {
        EditorWindow editor;
        using tessaloon::shell::CommandId;
        // shortcut() gives only the first key of an action, the one the menu displays. Portable
        // text keeps the names the same whatever the language or platform of the test run.
        const auto shortcut = [&](CommandId id) {
            return action_with_id(editor.window(), id)->shortcut().toString(QKeySequence::PortableText);
        };
        QCOMPARE(shortcut(CommandId::open), QString("Ctrl+O"));
        QCOMPARE(shortcut(CommandId::save_to_current_file), QString("Ctrl+S"));
        QCOMPARE(shortcut(CommandId::save), QString("Ctrl+Shift+S"));
        QCOMPARE(shortcut(CommandId::exit), QString("Ctrl+Q"));
        QCOMPARE(shortcut(CommandId::undo), QString("Ctrl+Z"));
        QCOMPARE(shortcut(CommandId::preferences), QString("Ctrl+,"));
        QCOMPARE(shortcut(CommandId::run_in_emulator), QString("F5"));
    }

    // A command the desktops have a standard key for binds this platform's keys for it first,
    // as the desktop lists them (the menu shows the first), then the documented keys they leave
    // out; the others bind their documented keys alone.
    void CommandsBindTheDesktopsStandardKeysAndKeepTheDocumentedOnes() {
        EditorWindow editor;
        using tessaloon::shell::CommandId;
        // One row per command: the desktop's standard key, or nullopt if there is none, and the
        // documented keys in portable text. Redo and Zoom In have two documented keys, and both
        // must work.
        const struct {
            CommandId id;
            std::optional<QKeySequence::StandardKey> standard;
            QStringList documented;
        } cases[] = {
            {CommandId::open, QKeySequence::Open, {"Ctrl+O"}},
            {CommandId::save_to_current_file, QKeySequence::Save, {"Ctrl+S"}},
            {CommandId::save, QKeySequence::SaveAs, {"Ctrl+Shift+S"}},
            {CommandId::exit, QKeySequence::Quit, {"Ctrl+Q"}},
            {CommandId::preferences, QKeySequence::Preferences, {"Ctrl+,"}},
            {CommandId::undo, QKeySequence::Undo, {"Ctrl+Z"}},
            {CommandId::redo, QKeySequence::Redo, {"Ctrl+Shift+Z", "Ctrl+Y"}},
            {CommandId::cut, QKeySequence::Cut, {"Ctrl+X"}},
            {CommandId::copy, QKeySequence::Copy, {"Ctrl+C"}},
            {CommandId::paste, QKeySequence::Paste, {"Ctrl+V"}},
            {CommandId::zoom_in, QKeySequence::ZoomIn, {"Ctrl++", "Ctrl+="}},
            {CommandId::zoom_out, QKeySequence::ZoomOut, {"Ctrl+-"}},
            {CommandId::run_in_emulator, std::nullopt, {"F5"}},
            {CommandId::actual_size, std::nullopt, {"Ctrl+0"}},
        };
        // Counts bound keys that come from the desktop alone. At zero, the checks in the loop
        // could not tell standard keys from documented ones.
        int standard_beyond_documented = 0;
        for (const auto& c : cases) {
            const QList<QKeySequence> bound = action_with_id(editor.window(), c.id)->shortcuts();
            const QString name = QString::number(static_cast<int>(c.id));
            // The platform is asked at run time because the answer differs between desktops. An
            // empty list is fine: the prefix check then compares two empty lists and the
            // documented keys carry the row.
            const QList<QKeySequence> standard =
                c.standard ? QKeySequence::keyBindings(*c.standard) : QList<QKeySequence>{};
            QList<QKeySequence> documented;
            for (const QString& key : c.documented) documented.append(QKeySequence(key, QKeySequence::PortableText));
            // The standard keys must come first and in the desktop's order. If the desktop lists
            // only Ctrl+Shift+Z for Redo, the bound keys have to start with it and Ctrl+Y may
            // follow. Fewer bound keys than standard ones give a shorter slice, which also fails.
            QVERIFY2(bound.mid(0, standard.size()) == standard, qPrintable(name));
            for (const QKeySequence& key : documented) QVERIFY2(bound.contains(key), qPrintable(name));
            // The reverse direction: nothing may be bound that neither list names. A key found in
            // both lists, such as Ctrl+C for Copy where the desktop has it, must be bound once and
            // not once per list.
            for (const QKeySequence& key : bound) {
                QVERIFY2(standard.contains(key) || documented.contains(key), qPrintable(name));
                QVERIFY2(bound.count(key) == 1, qPrintable(name));
                if (!documented.contains(key)) ++standard_beyond_documented;
            }
        }
        // The platform under test gives standard keys beyond the documented ones (Shift+Del for
        // Cut, say), so the checks above see them bound.
        QVERIFY(standard_beyond_documented > 0);
    }

    // A key bound twice would trigger neither binding.
    void NoKeyIsBoundToTwoThings() {
        // Gathers the keys of the menu actions first and then those of the navigation rows, so a
        // clash is found within either group as well as between them.
        EditorWindow editor;
        QList<QKeySequence> seen;
        for (const QAction* action : editor.window().menuBar()->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!seen.contains(key), qPrintable(key.toString()));
                seen.append(key);
            }
        }
        for (const tessaloon::shell::KeyRow& row : tessaloon::shell::key_table()) {
            // Only navigation rows are added to the menus' keys; the other rows of the table take
            // no part in this check.
            if (!row.navigation) continue;
            for (const QKeySequence& key : row.keys) {
                QVERIFY2(!seen.contains(key), qPrintable(key.toString()));
                seen.append(key);
            }
        }
        // Shows that the loops really gathered keys: with nothing collected, the duplicate checks
        // would pass without having compared anything. Ctrl+Y is one of Redo's menu keys.
        QVERIFY(seen.contains(QKeySequence("Ctrl+Y")));
        QVERIFY(seen.contains(QKeySequence("Home")));
    }

    void AboutShowsItsBoxWithItsOwnCaption() {
        EditorWindow editor;
        // Triggers the action itself instead of calling run_command, so the link from the menu
        // entry to the command is covered too.
        action_with_id(editor.window(), tessaloon::shell::CommandId::about)->trigger();
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString("About"));
        // The version comes from the program's own constant, so a new release needs no change
        // here. The newline after it makes sure that the line ends with the version.
        QVERIFY(editor.dialogs.messages[0].text.startsWith("Tessaloon Tile Editor\nVersion " +
                                                           QString(tessaloon::kVersion) + "\n"));
    }

    void UndoWithAnEmptyHistoryIsOffSaysNothingAndStillRewritesThePropertyBoxes() {
        EditorWindow editor;
        auto& boxes = editor.window().views().property_grid();
        QAction* undo = action_with_id(editor.window(), tessaloon::shell::CommandId::undo);
        QVERIFY(!undo->isEnabled());
        // Triggering a disabled QAction emits nothing, so the command is not reached by this
        // route.
        undo->trigger();
        QCOMPARE(boxes.box(0).text(), QString());  // the off item ran nothing: no refresh yet
        // run_command does not look at the menu item, so here the command does run. With an empty
        // history there is nothing to take back, but the refresh still turns the sixteen empty
        // boxes into "00".
        editor.window().run_command(tessaloon::shell::CommandId::undo);
        QVERIFY(editor.dialogs.messages.empty());
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(boxes.box(i).text(), QString("00"));
        }
    }

    void ExitClosesTheWindowWhenNothingIsUnsaved() {
        EditorWindow editor;
        action_with_id(editor.window(), tessaloon::shell::CommandId::exit)->trigger();
        QVERIFY(!editor.window().isVisible());
        // The counter tells a window that closed at once from one that asked first and was then
        // told to close.
        QCOMPARE(editor.dialogs.close_questions, 0);
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
