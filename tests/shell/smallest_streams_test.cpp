// File → Smallest Streams: a checkable item kept in the settings file under
// save/smallest_streams, which makes Save store every stream at its smallest.
#include <QAction>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "shell/menu_bar.hpp"
#include "shell_fixture.hpp"
#include "workspace/store_workspace.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace workspace = tessaloon::workspace;

namespace {

QAction& smallest_streams(EditorWindow& editor) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::smallest_streams);
}

// Opens the settings file through a QSettings object of its own. A key that was never written
// gives an invalid QVariant, which sets "not stored" apart from "stored as false".
QVariant stored_setting(EditorWindow& editor) {
    return QSettings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat)
        .value("save/smallest_streams");
}

// Opens a synthetic image and flags tilesets 2 and 7 for storing.
void open_and_flag(EditorWindow& editor) {
    editor.open_synthetic_image();
    for (const int t : {2, 7}) {
        auto& tileset = editor.state().workspace.tileset(workspace::TilesetNumber{t});
        tileset.graphics_modified = tileset.arrangements_modified = true;
    }
}

// The first line of the report of a save through the File menu: the stored range.
QString saved_report(EditorWindow& editor, const char* name) {
    // The path is queued before the command runs, as the answer to the file dialog. The report is
    // read right after run_command returns, so the save must be finished by then.
    editor.dialogs.files_to_save.push_back(editor.folder / name);
    editor.window().run_command(CommandId::save);
    return editor.dialogs.messages.back().text.section('\n', 0, 0);
}

QString stored_to(tessaloon::rom::FileOffset end) {
    // `end` is one past the last stored byte, hence the 1 taken off: an end of 0x3A0300 gives
    // "Stored from 3A0200 to 3A02FF".
    return QString::asprintf("Stored from 3A0200 to %06X", end.value - 1);
}

}  // namespace

class SmallestStreamsTest : public QObject {
    Q_OBJECT

private slots:
    void IsOffUntilCheckedAndTheCheckIsKeptForTheNextStart() {
        EditorWindow editor;
        QAction& item = smallest_streams(editor);
        QVERIFY(item.isCheckable());
        QVERIFY(!item.isChecked());
        QVERIFY(!stored_setting(editor).isValid());

        // QAction::trigger toggles a checkable action just as a click on the menu item does.
        item.trigger();
        QVERIFY(item.isChecked());
        QCOMPARE(stored_setting(editor).toBool(), true);

        // Every EditorWindow has a settings file of its own, so the value is stored again here
        // instead of being carried over from the first window.
        EditorWindow next([] {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor")
                .setValue("save/smallest_streams", true);
        });
        QVERIFY(smallest_streams(next).isChecked());
        smallest_streams(next).trigger();
        QVERIFY(!smallest_streams(next).isChecked());
        QCOMPARE(stored_setting(next).toBool(), false);
    }

    void SaveStoresTheSmallestStreamsWhenChecked() {
        EditorWindow editor;
        open_and_flag(editor);
        // Both ends are planned before the first save, from the same flagged tilesets.
        const auto greedy = workspace::plan_store(editor.state(), workspace::StreamCompression::greedy).store_end();
        const auto smallest = workspace::plan_store(editor.state(), workspace::StreamCompression::smallest).store_end();
        // The ends have to differ, or the two reports below would be equal and could not show that
        // the item changes anything.
        QVERIFY(smallest < greedy);

        QCOMPARE(saved_report(editor, "greedy.smc"), stored_to(greedy));
        smallest_streams(editor).trigger();
        QCOMPARE(saved_report(editor, "smallest.smc"), stored_to(smallest));
    }
};

QTEST_MAIN(SmallestStreamsTest)
#include "smallest_streams_test.moc"
