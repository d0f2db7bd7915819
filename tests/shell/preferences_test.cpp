// Edit → Preferences…: every setting of the editor in one dialog, shown as the settings hold it
// and stored where each setting lives.
#include <QAction>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "shell/menu_bar.hpp"
#include "shell_fixture.hpp"

using tessaloon::shell::CommandId;
using tessaloon::shell::PreferenceValues;
using tessaloon::testing::EditorWindow;

namespace {

// Each call opens the INI file through a new QSettings, so the answer comes from the stored
// settings and not from the dialog or the window. QSettings objects on one file within a process
// see each other's changes, so the editor need not sync first. A key that isn't stored gives an
// invalid QVariant, which reads as 0, false or an empty list.
QVariant setting(EditorWindow& editor, const char* key) {
    QSettings settings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
    return settings.value(key);
}

}  // namespace

// The two tests follow the values in opposite directions: from stored settings into the dialog,
// then from the dialog's edits back into the settings and the running window.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void TheDialogShowsEverySettingAsItStands() {
        // The settings are passed in as a function because the editor is still being constructed
        // here and can't be asked for its settings file yet.
        EditorWindow editor([] {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor");
            settings.setValue("view/zoom", 2);
            settings.setValue("view/show_grid", true);
            settings.setValue("view/show_unused", true);
            settings.setValue("view/paint_in_arrange", true);
            settings.setValue("exchange/folder", "/art");
            settings.setValue("save/smallest_streams", true);
            settings.setValue("save/backups", 9);
            settings.setValue("save/backup_folder", "/keep");
            settings.setValue("patch/original", "/clean/cave.smc");
            settings.setValue("run/emulator", "mednafen %f");
        });
        // Nothing above stores recent files or places, so opening this image is what makes both
        // counts 1 at the end.
        editor.open_synthetic_image();
        editor.window().run_command(CommandId::preferences);
        QCOMPARE(editor.dialogs.preferences_shown.size(), std::size_t{1});
        const PreferenceValues& shown = editor.dialogs.preferences_shown[0];
        QCOMPARE(shown.zoom, 2);
        // The one view flag left unset above, so true is its value when nothing is stored.
        QVERIFY(shown.show_selection);
        QVERIFY(shown.show_grid);
        QVERIFY(shown.show_unused);
        QVERIFY(shown.paint_in_arrange);
        QCOMPARE(shown.exchange_folder, QString("/art"));
        QVERIFY(shown.smallest_streams);
        QCOMPARE(shown.backups, 9);
        QCOMPARE(shown.backup_folder, QString("/keep"));
        QCOMPARE(shown.patch_original, QString("/clean/cave.smc"));
        QCOMPARE(shown.emulator, QString("mednafen %f"));
        QCOMPARE(shown.recent_files, 1);
        QCOMPARE(shown.places, 1);
    }

    void AcceptedChangesGoToTheSettingsAndTakeEffect() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // One queued function stands for one accepted dialog. The second opening below finds the
        // queue empty and counts as cancelled.
        editor.dialogs.preference_edits.push_back([](PreferenceValues& values) {
            values.zoom = 3;
            values.show_selection = false;
            values.show_unused = true;
            values.paint_in_arrange = true;
            values.exchange_folder = "/sheets";
            values.smallest_streams = true;
            values.backups = 0;
            values.backup_folder = "/elsewhere";
            values.emulator = "higan %f";
            // These two ask for something to be cleared. Their effect shows as an empty recent
            // list and, when the dialog opens again, as zero places.
            values.clear_recent_files = true;
            values.forget_places = true;
        });
        editor.window().run_command(CommandId::preferences);
        // The window is checked as well as the file, since an accepted change must work without a
        // restart.
        QCOMPARE(editor.window().view_options().zoom().value, 3);
        QVERIFY(!editor.window().views().marks().selection);
        QVERIFY(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::smallest_streams).isChecked());
        QCOMPARE(setting(editor, "view/zoom").toInt(), 3);
        QCOMPARE(setting(editor, "view/show_selection").toBool(), false);
        QCOMPARE(setting(editor, "view/show_unused").toBool(), true);
        QCOMPARE(setting(editor, "view/paint_in_arrange").toBool(), true);
        QCOMPARE(setting(editor, "exchange/folder").toString(), QString("/sheets"));
        QVERIFY(editor.window().views().marks().unused);
        QCOMPARE(setting(editor, "save/smallest_streams").toBool(), true);
        QCOMPARE(setting(editor, "save/backups").toInt(), 0);
        QCOMPARE(setting(editor, "save/backup_folder").toString(), QString("/elsewhere"));
        QCOMPARE(setting(editor, "run/emulator").toString(), QString("higan %f"));
        QVERIFY(setting(editor, "files/recent").toStringList().isEmpty());

        // Cancelled, the dialog changes nothing.
        editor.window().run_command(CommandId::preferences);
        QCOMPARE(setting(editor, "run/emulator").toString(), QString("higan %f"));
        // The last record is from the cancelled opening, so its count shows what the accepted one
        // left behind.
        QCOMPARE(editor.dialogs.preferences_shown.back().places, 0);
    }
};

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
