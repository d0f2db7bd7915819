// What stands between a save and lost work in the window: the backups a save keeps and File →
// Restore Backup…, and the question before a save overwrites foreign bytes.
#include <QSettings>
#include <QTest>

#include <algorithm>

#include "io/backups.hpp"
#include "rom/game_tables.hpp"
#include "shell/settings.hpp"
#include "shell_fixture.hpp"
#include "support/whole_file.hpp"
#include "workspace/foreign_bytes.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::file_bytes;
namespace fs = std::filesystem;

namespace {

// Stands for %2 in the expected window title, between the image's name and the program's.
constexpr const char* kEmDash = "\u2014";

// Writes through a QSettings object of its own on the fixture's settings file. Its destructor
// flushes the value at the closing brace, so the file on disk holds it before the test's next
// command runs.
void set_setting(EditorWindow& editor, const char* key, const QVariant& value) {
    QSettings settings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
    settings.setValue(key, value);
}

// Saves `count` versions of the open image to its file, each with one more pixel changed.
std::vector<std::vector<std::uint8_t>> save_versions(EditorWindow& editor, int count) {
    // An entry is read before the save of its round, so versions[i] is what save i replaces, which
    // is what a backup has to hold. The bytes after the last save are not in the list. An image
    // must already be open from a file, because current_file() is dereferenced without a test.
    std::vector<std::vector<std::uint8_t>> versions;
    for (int i = 0; i < count; ++i) {
        versions.push_back(file_bytes(*editor.window().current_file()));
        // A new tile for each round keeps one round from touching the pixel of another, so
        // successive files differ. The selection is left on the last tile painted, which is tile
        // count - 1.
        editor.state().selection.tile = tessaloon::workspace::TileNumber{i};
        editor.paint_a_pixel();
        editor.window().run_command(CommandId::save_to_current_file);
    }
    return versions;
}

// Bytes another tool placed right after the image's own streams, where the next save, which
// stores one more tileset, will store the edited tileset's; with an edit to store. Returns
// where they lie as the question says it: "256 bytes at 3A8000–3A80FF".
QString place_foreign_bytes_before_an_edit(EditorWindow& editor) {
    // This is the first offset past the image's own streams, so the fill starts exactly there and
    // touches none of them.
    const tessaloon::rom::FileOffset own_end = tessaloon::workspace::own_streams(editor.state().image).furthest_end;
    // The fill goes into the image in memory alone. The file keeps its old bytes until a save goes
    // through, which lets the tests compare it before and after.
    std::fill_n(editor.state().image.bytes().begin() + own_end.value, 0x100, 0x77);
    // The flag is set by hand for tileset 0, while paint_a_pixel() works on whichever tileset is
    // selected.
    editor.state().workspace.tileset(tessaloon::workspace::TilesetNumber{0}).graphics_modified = true;
    editor.paint_a_pixel();
    // The end is inclusive: 0x100 bytes from 3A8000 end at 3A8000 + FF = 3A80FF. QString::arg()
    // writes hexadecimal in lower case, and toUpper() raises the words along with the digits, so
    // the last step puts "bytes at" back.
    return QString("256 bytes at %1\u2013%2")
        .arg(own_end.value, 6, 16, QChar('0'))
        .arg(own_end.value + 0xFF, 6, 16, QChar('0'))
        .toUpper()
        .replace("BYTES AT", "bytes at");
}

// The tests compare this text whole, so `place` must have the form
// place_foreign_bytes_before_an_edit() returns, and a change of wording in the editor has to be
// repeated here.
QString foreign_question_text(const QString& place) {
    return "The save would overwrite " + place +
           " that no table of this image points to (another tool's data, or streams of an older save?). Save anyway?";
}

}  // namespace

// Qt Test runs each private slot as a test. They share nothing: a slot builds its own
// EditorWindow, with its own folder settings and scripted dialogs, so their order does not matter.
class SaveSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void SavesKeepTheLastFiveVersionsBesideTheImageUnlessTheSettingsSayOtherwise() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const std::vector<std::vector<std::uint8_t>> versions = save_versions(editor, 7);
        const std::vector<tessaloon::io::Backup> kept =
            tessaloon::io::list_backups(editor.folder / "synthetic.smc.backups");
        // Seven saves replaced versions 0 to 6, and the five newest of those, 2 to 6, must remain.
        // The list runs from oldest to newest, so front() is versions[2] and back() is
        // versions[6].
        QCOMPARE(kept.size(), std::size_t{5});
        QVERIFY(file_bytes(kept.back().path) == versions.back());
        QVERIFY(file_bytes(kept.front().path) == versions[2]);

        // The window is already open, so this also checks that a changed setting counts from the
        // next save on. With 0 that save neither adds a backup nor removes the five already there.
        set_setting(editor, "save/backups", 0);
        save_versions(editor, 1);
        QCOMPARE(tessaloon::io::list_backups(editor.folder / "synthetic.smc.backups").size(), std::size_t{5});
    }

    void RestoreBackupOpensTheChosenVersionWithoutAFileOfItsOwn() {
        EditorWindow editor;
        // Set before the image is opened and saved, so that both backups go to this folder and the
        // restore looks for them there.
        set_setting(editor, "save/backup_folder", QString::fromStdString((editor.folder / "kept").string()));
        editor.open_synthetic_image();
        // Read before save_versions(), whose first round paints this very pixel of tile 0.
        const int original_pixel =
            int(tessaloon::workspace::read_pixel(editor.state()
                                                     .workspace.tileset(editor.state().selection.tileset)
                                                     .tile(tessaloon::workspace::TileNumber{0}),
                                                 {0, 0}));
        // Two saves leave two backups: the image as opened, then the image with tile 0 painted.
        // The file itself also has tile 1 painted.
        save_versions(editor, 2);
        // Taken now because the restored image has no current file to ask for later.
        const fs::path image = *editor.window().current_file();

        // Queued before the command, since the scripted dialog answers while the command runs.
        // Position 0 is the oldest backup.
        editor.dialogs.item_choices.push_back(0);
        editor.window().run_command(CommandId::restore_backup);
        QCOMPARE(editor.dialogs.item_lists.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.item_lists[0].items.size(), 2);
        const QString oldest = editor.dialogs.item_lists[0].items[0];
        // The label picked from the list is part of the title. "[*]" is Qt's placeholder for the
        // modified mark, which windowTitle() returns unreplaced.
        QCOMPARE(editor.window().windowTitle(),
                 QString("synthetic.smc as of %1 (not saved)[*] %2 Tessaloon Tile Editor").arg(oldest, kEmDash));
        // Nothing was edited after the restore, yet the window counts as modified, because the
        // restored version has no file behind it.
        QVERIFY(editor.window().isWindowModified());
        QVERIFY(!editor.window().current_file().has_value());

        // Save asks where, starting at the image the backup was kept of.
        editor.dialogs.files_to_save.push_back(editor.folder / "restored.smc");
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.dialogs.suggested_save_file, std::optional<fs::path>(image));
        // The oldest backup is the image as it was opened; saving it changes only what any save
        // of that image changes, so the painted pixels are gone again.
        const tessaloon::workspace::TileBytes tile = editor.state()
                                                         .workspace.tileset(editor.state().selection.tileset)
                                                         .tile(tessaloon::workspace::TileNumber{0});
        QCOMPARE(int(tessaloon::workspace::read_pixel(tile, {0, 0})), original_pixel);
        QVERIFY(fs::exists(editor.folder / "restored.smc"));
        // Saving the restored version elsewhere must leave the newer image alone, with its painted
        // pixels.
        QVERIFY(file_bytes(image) != file_bytes(editor.folder / "restored.smc"));
    }

    // An empty backup folder leads to a message, and the list of versions is not opened at all.
    void RestoreBackupSaysWhereItLookedWhenThereIsNone() {
        EditorWindow editor;
        editor.open_synthetic_image();
        editor.window().run_command(CommandId::restore_backup);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.contains("There are no backups of synthetic.smc in "));
        QVERIFY(editor.dialogs.item_lists.empty());
    }

    void ASaveOverForeignBytesAsksFirstAndCancelLeavesTheFile() {
        EditorWindow editor;
        editor.open_synthetic_image({.relocated_tileset = 4});
        const fs::path image = *editor.window().current_file();
        const QString place = place_foreign_bytes_before_an_edit(editor);
        const std::vector<std::uint8_t> before = file_bytes(image);

        // No answer is queued, so the scripted question returns Cancel.
        editor.window().run_command(CommandId::save_to_current_file);
        QCOMPARE(editor.dialogs.questions.size(), std::size_t{1});
        // The reference points into a vector that grows with the next question, so it is used only
        // before the second save.
        const tessaloon::shell::Question& question = editor.dialogs.questions[0];
        QCOMPARE(question.text, foreign_question_text(place));
        QCOMPARE(question.answers, QStringList{"Save"});
        QCOMPARE(question.cancel, QString("Cancel"));
        QVERIFY(question.cancel_is_default);
        QVERIFY(file_bytes(image) == before);
        QVERIFY(editor.window().isWindowModified());

        // Position 0 among the question's answers is "Save".
        editor.dialogs.answers.push_back(0);
        editor.window().run_command(CommandId::save_to_current_file);
        QVERIFY(file_bytes(image) != before);
        QVERIFY(!editor.window().isWindowModified());
        // The count covers both attempts, so it also shows that the cancelled save gave no
        // message.
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY2(editor.dialogs.messages[0].text.contains("\nThe save overwrote " + place),
                 qPrintable(editor.dialogs.messages[0].text));
    }

    // Export Patch and Run in Emulator write the image as a save would: over foreign bytes they
    // ask the same first, and Cancel writes nothing.
    void ExportPatchAndRunInEmulatorAskBeforeTheImageAsSavedOverwritesForeignBytes() {
        const struct {
            CommandId command;
            QString go_ahead;
        } cases[] = {{CommandId::export_patch, "Export Patch"}, {CommandId::run_in_emulator, "Run"}};
        for (const auto& c : cases) {
            EditorWindow editor;
            // The emulator is the Unix command `true`, which exits at once with success whatever
            // its arguments, so nothing stays running after the test.
            set_setting(editor, "run/emulator", "true %f");
            editor.open_synthetic_image({.relocated_tileset = 4});
            const fs::path image = *editor.window().current_file();
            const QString place = place_foreign_bytes_before_an_edit(editor);
            const fs::path patch = editor.folder / "hack.bps";
            // Asked for after the EditorWindow is built, because its constructor points the state
            // folder into the test's own folder.
            const fs::path run_file = tessaloon::shell::Settings::state_folder() / "run" / "synthetic.smc";
            const auto written = [&] { return fs::exists(c.command == CommandId::export_patch ? patch : run_file); };
            // Both paths are queued before the cancelled attempt, which must not use them up; the
            // confirmed export takes them. The emulator case has no need of them.
            editor.dialogs.originals.push_back(image);
            editor.dialogs.patches_to_save.push_back(patch);

            editor.window().run_command(c.command);
            QCOMPARE(editor.dialogs.questions.size(), std::size_t{1});
            const tessaloon::shell::Question& question = editor.dialogs.questions[0];
            QCOMPARE(question.text, foreign_question_text(place));
            QCOMPARE(question.answers, QStringList{c.go_ahead});
            QVERIFY(question.cancel_is_default);
            // The foreign bytes question comes ahead of the dialog for the original image, so a
            // user who cancels has not been asked for a file in vain.
            QCOMPARE(editor.dialogs.original_dialogs, 0);
            QVERIFY(!written());

            editor.dialogs.answers.push_back(0);
            editor.window().run_command(c.command);
            // A Cancel is not remembered and neither is consent assumed: the second attempt asks
            // again.
            QCOMPARE(editor.dialogs.questions.size(), std::size_t{2});
            // Polls while events are processed, so the file may also appear after the command has
            // returned.
            QTRY_VERIFY(written());
            // Neither command is a save of the image, so the edit still counts as unsaved.
            QVERIFY(editor.window().isWindowModified());
        }
    }
};

QTEST_MAIN(SaveSafetyTest)
#include "save_safety_test.moc"
