// Run → Run in Emulator with a script standing in for the emulator: it records its arguments and
// the bytes of the file it was given, which must be what a save would write.
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <fstream>

#include "shell/preferences_dialog.hpp"
#include "shell/settings.hpp"
#include "shell_fixture.hpp"
#include "support/generated_bytes.hpp"
#include "support/whole_file.hpp"
#include "workspace/image_as_saved.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::file_bytes;
namespace fs = std::filesystem;

namespace {

// A program that records what it was started with beside itself and then does as `then` says.
fs::path write_script(const fs::path& path, const std::string& then = "exit 0") {
    // The stream below doesn't create folders, and a script may be put in one that doesn't exist
    // yet.
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before it's made executable. The script writes each record under a .part name and then moves
    // it, so a waiting test never sees half a file. The arguments come first, so once "file"
    // exists both are there. The empty loop leaves the last argument in $file.
    std::ofstream(path)
        << "#!/bin/sh\n"
           "here=$(dirname \"$0\")\n"
           "printf '%s\\n' \"$@\" > \"$here/arguments.part\" && mv \"$here/arguments.part\" \"$here/arguments\"\n"
           "for file; do :; done\n"
           "cp \"$file\" \"$here/file.part\" && mv \"$here/file.part\" \"$here/file\"\n"
        << then << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// Writes to the settings file behind the editor's back, also while it's open. The tests call it
// before the run command, which must use the command stored at that moment.
void set_emulator(EditorWindow& editor, const QString& command) {
    QSettings settings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
    settings.setValue("run/emulator", command);
}

// The quotes keep a path with spaces together as one argument. This holds for paths that contain
// no single quote themselves.
QString quoted(const fs::path& path) { return "'" + QString::fromStdString(path.string()) + "'"; }

// The script writes one argument per line, so each line is one argument. A file that can't be
// opened gives an empty list.
QStringList lines_of(const fs::path& file) {
    std::ifstream in(file);
    QStringList lines;
    for (std::string line; std::getline(in, line);) lines << QString::fromStdString(line);
    return lines;
}

}  // namespace

// Each run goes from the stored command to a copy of the image and on to a separate process. Tests
// that expect a start therefore wait for the script's records or for a message, while failures
// known beforehand are checked as soon as the command returns.
class RunInEmulatorTest : public QObject {
    Q_OBJECT

private slots:
    void TheEmulatorGetsTheImageAsASaveWouldWriteItAndTheUsersFileStaysAsItWas() {
        EditorWindow editor;
        // The space in the folder name is deliberate: unquoted, the command would be split inside
        // the path.
        const fs::path script = write_script(editor.folder / "my emulator" / "record.sh");
        set_emulator(editor, quoted(script) + " --fullscreen %f");
        editor.open_synthetic_image();
        const fs::path image = *editor.window().current_file();
        const std::vector<std::uint8_t> on_disk = file_bytes(image);
        editor.paint_a_pixel();
        // Worked out before the run from the same unsaved edits, so it holds the painted pixel
        // that the file on disk lacks.
        const tessaloon::workspace::ImageAsSaved expected = tessaloon::workspace::image_as_saved(editor.state());
        QVERIFY(expected.made());

        editor.window().run_command(CommandId::run_in_emulator);
        const fs::path recorded = script.parent_path() / "file";
        // The script runs in a process of its own, so the test keeps the event loop going until
        // the record appears, for at most 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(recorded), 10000);
        const fs::path run_file = tessaloon::shell::Settings::state_folder() / "run" / "synthetic.smc";
        // The quoted program isn't among its own arguments, and %f has become the path of the
        // copy, which keeps the image's file name.
        QCOMPARE(lines_of(script.parent_path() / "arguments"),
                 QStringList({"--fullscreen", QString::fromStdString(run_file.string())}));
        QVERIFY(run_file.string().starts_with(editor.folder.path().string()));
        const std::vector<std::uint8_t> given = file_bytes(recorded);
        QVERIFY(std::equal(given.begin(), given.end(), expected.bytes().begin(), expected.bytes().end()));
        QVERIFY(file_bytes(image) == on_disk);
        // Running is not saving, so the change still counts as unsaved.
        QVERIFY(editor.window().isWindowModified());
        // Before the image is handed on, its changes are kept for recovery.
        QVERIFY(fs::exists(editor.window().recovery().file_for(image)));
        // The script ends soon after it starts, but with status 0. The wait gives a report of an
        // early end time to appear, and none may.
        QTest::qWait(2500);
        QVERIFY(editor.dialogs.messages.empty());
    }

    void AnEmulatorThatComplainsAndEndsAtOnceIsReportedWithWhatItWrote() {
        EditorWindow editor;
        // The script complains on its error output and ends with status 3, so there is both an
        // early failure and a text to quote.
        const fs::path script = write_script(editor.folder / "emulator.sh", "echo 'no SNES core loaded' >&2\nexit 3");
        set_emulator(editor, quoted(script));
        editor.open_synthetic_image();
        editor.window().run_command(CommandId::run_in_emulator);
        QTRY_COMPARE_WITH_TIMEOUT(editor.dialogs.messages.size(), std::size_t{1}, 10000);
        const QString text = editor.dialogs.messages[0].text;
        QVERIFY2(text.startsWith("The emulator " + QString::fromStdString(script.string()) + " ended at once."),
                 qPrintable(text));
        // The report closes with the emulator's own words, without the line break that echo added.
        QVERIFY2(text.endsWith("):\nno SNES core loaded"), qPrintable(text));
        QVERIFY(file_bytes(editor.window().emulator_launcher().log_file()).size() > 0);
    }

    void AProgramThatCannotStartOrNoProgramAtAllIsSaidAtOnce() {
        EditorWindow editor;
        editor.open_synthetic_image();
        set_emulator(editor, quoted(editor.folder / "missing-emulator") + " %f");
        editor.window().run_command(CommandId::run_in_emulator);
        // Checked without waiting: a program that can't start is reported before run_command()
        // returns.
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY2(editor.dialogs.messages[0].text.startsWith("Could not start the emulator "),
                 qPrintable(editor.dialogs.messages[0].text));

        set_emulator(editor, "");
        editor.window().run_command(CommandId::run_in_emulator);
        // Messages add up over the test, so the second one is at index 1.
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{2});
        QCOMPARE(editor.dialogs.messages[1].text,
                 QString("No emulator is set: name one under Emulator in Edit \u2192 Preferences\u2026"));
    }

    void EditsThatDoNotFitASaveAreNotRun() {
        EditorWindow editor;
        const fs::path script = write_script(editor.folder / "emulator.sh");
        set_emulator(editor, quoted(script));
        editor.open_synthetic_image();
        // Noise hardly compresses, so the streams outgrow the space a save has for them. Each
        // tileset gets its own seed, so they don't repeat one another. The bytes are written
        // directly, so the modified flag is set by hand.
        for (int t = 0; t < tessaloon::workspace::kTilesetCount; ++t) {
            auto& tileset = editor.state().workspace.tileset(tessaloon::workspace::TilesetNumber{t});
            const auto noise = tessaloon::testing::noise_bytes(tileset.graphics.size(), std::uint32_t(t + 1));
            std::copy(noise.begin(), noise.end(), tileset.graphics.begin());
            tileset.graphics_modified = true;
        }
        editor.window().run_command(CommandId::run_in_emulator);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.startsWith("The current edits do not fit a save"));
        // A script that was started after all would need a moment to leave its record, so looking
        // at once would prove little.
        QTest::qWait(200);
        QVERIFY(!fs::exists(script.parent_path() / "arguments"));
    }

    void FindInstalledFillsInTheFirstEmulatorOnThePath() {
        tessaloon::testing::TemporaryDirectory bin;
        write_script(bin / "higan");
        write_script(bin / "mednafen");
        // With only this folder on the path, the result doesn't depend on what the machine has
        // installed. Both programs are there, and the one expected was written last and sorts last
        // by name, so the choice follows the editor's own order.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.path().string()));
        tessaloon::shell::PreferencesDialog dialog(nullptr, {}, [](const QString&) { return QString(); });
        dialog.findChild<QPushButton*>(tessaloon::shell::kFindInstalledButton)->click();
        QCOMPARE(dialog.values().emulator, QString("mednafen %f"));

        // With both gone, a second search finds nothing. It must leave the field as it was and say
        // so in the note.
        fs::remove(bin / "mednafen");
        fs::remove(bin / "higan");
        dialog.findChild<QPushButton*>(tessaloon::shell::kFindInstalledButton)->click();
        // Put back before the last checks, since a failed QCOMPARE leaves the function at once and
        // later tests need the real path.
        qputenv("PATH", path);
        QCOMPARE(dialog.values().emulator, QString("mednafen %f"));
        QVERIFY(dialog.findChild<QLabel*>(tessaloon::shell::kEmulatorNote)->text().startsWith("None of "));
    }

    void TheTestButtonRunsTheCommandAsItStands() {
        QString tested;
        // Stands in for starting the emulator: it keeps the command it was given, and the text it
        // returns is what the note must show.
        tessaloon::shell::PreferencesDialog dialog(nullptr, {}, [&tested](const QString& command) {
            tested = command;
            return QString("Started.");
        });
        // The text is only typed, not accepted, so the button must take the command from the field
        // and not from the settings.
        dialog.findChild<QLineEdit*>(tessaloon::shell::kEmulatorField)->setText("emu --x %f");
        dialog.findChild<QPushButton*>(tessaloon::shell::kTestEmulatorButton)->click();
        QCOMPARE(tested, QString("emu --x %f"));
        QCOMPARE(dialog.findChild<QLabel*>(tessaloon::shell::kEmulatorNote)->text(), QString("Started."));
    }
};

QTEST_MAIN(RunInEmulatorTest)
#include "run_in_emulator_test.moc"
