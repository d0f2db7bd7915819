// What the File menu lets one write before an image is open, and where each save is reported:
// a save to the open file in the status bar, anything the user chose or must look at in a box.
#include <QAction>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <algorithm>

#include "shell/menu_bar.hpp"
#include "shell_fixture.hpp"
#include "support/generated_bytes.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace workspace = tessaloon::workspace;

namespace {

// Looks the action up in the window's real menu bar, so its enabled state is the one a user would
// meet.
QAction& action(EditorWindow& editor, CommandId id) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), id);
}

// Adding 1 modulo 16 always gives a colour other than the present one, with 15 going to 0, so
// there is a real change to save. QVERIFY returns from this helper only: the test is marked as
// failed, but its caller goes on.
void paint_a_pixel(EditorWindow& editor) {
    auto& state = editor.state();
    const auto& tile = state.workspace.tileset(state.selection.tileset).tile(state.selection.tile);
    state.selection.colour = (1 + workspace::read_pixel(tile, {0, 0})) % 16;
    QVERIFY(workspace::paint_pixel(state, state.selection.tile, {0, 0}));
}

// Data whose usual streams overflow the relocation area while their smallest ones fit.
void fill_with_data_only_the_smallest_streams_fit(EditorWindow& editor) {
    // The seeds t and t + 40 keep graphics and arrangements from sharing a pattern as long as t
    // stays below 40.
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        auto& tileset = editor.state().workspace.tileset(workspace::TilesetNumber{t});
        const auto graphics = tessaloon::testing::piece_first_bytes(workspace::kGraphicsStreamLength, std::uint32_t(t));
        std::copy(graphics.begin(), graphics.end(), tileset.graphics.begin());
        const auto arrangements =
            tessaloon::testing::piece_first_bytes(tileset.arrangements.size(), std::uint32_t(t + 40));
        std::copy(arrangements.begin(), arrangements.end(), tileset.arrangements.begin());
        // The data was copied in directly and not through an edit operation, so the modified flags
        // here and the unsaved mark below are set by hand.
        tileset.graphics_modified = tileset.arrangements_modified = true;
    }
    editor.state().unsaved_changes = true;
}

// What is done to the image or its file before the save, as a column of the table below.
enum class Change { a_painted_pixel, data_only_the_smallest_streams_fit, the_folder_gone };

}  // namespace

// The table stores its columns as QVariant, which needs both enums declared as metatypes. The
// macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(CommandId)
Q_DECLARE_METATYPE(Change)

class SaveReportsTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the menu in three states: with no image, after an open that failed, and with an image
    // open. The same five commands must be off at first and on at the end.
    void SavingPatchingRunningAndRestoringStayOffUntilAnImageIsOpened() {
        EditorWindow editor;
        for (const CommandId id : {CommandId::save, CommandId::save_to_current_file, CommandId::export_patch,
                                   CommandId::run_in_emulator, CommandId::restore_backup}) {
            QVERIFY2(!action(editor, id).isEnabled(), qPrintable(action(editor, id).text()));
        }
        // Not even run directly: nothing asks for a file and nothing is written.
        editor.dialogs.files_to_save.push_back(editor.folder / "zeros.smc");
        editor.window().run_command(CommandId::save);
        editor.window().run_command(CommandId::export_patch);
        QCOMPARE(editor.dialogs.save_dialogs, 0);
        // Exporting a patch would ask for the original image first, so this count shows that it
        // stopped before any dialog.
        QCOMPARE(editor.dialogs.original_dialogs, 0);
        QVERIFY(!std::filesystem::exists(editor.folder / "zeros.smc"));

        // A file that does not open leaves them off.
        editor.dialogs.files_to_open.push_back(editor.folder / "missing.smc");
        editor.window().run_command(CommandId::open);
        QVERIFY(!action(editor, CommandId::save).isEnabled());

        editor.open_synthetic_image();
        for (const CommandId id : {CommandId::save, CommandId::save_to_current_file, CommandId::export_patch,
                                   CommandId::run_in_emulator, CommandId::restore_backup}) {
            QVERIFY2(action(editor, id).isEnabled(), qPrintable(action(editor, id).text()));
        }
    }

    // Each row reports in exactly one place: either the box caption is empty and the status text
    // given, or the other way round.
    void OnlyASaveToTheOpenFileThatWentAsUsualIsReportedInTheStatusBar_data() {
        QTest::addColumn<CommandId>("command");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("box_caption");  // empty: no box
        QTest::addColumn<QString>("status_start");
        // The one row for the status bar. The text stops before the end address, which depends on
        // how well the data compresses.
        QTest::newRow("save to the open file") << CommandId::save_to_current_file << Change::a_painted_pixel
                                               << QString() << "Saved synthetic.smc: stored from 3A0200 to ";
        QTest::newRow("save to a chosen file") << CommandId::save << Change::a_painted_pixel << "Saved" << QString();
        QTest::newRow("save to the open file, streams compressed to their smallest")
            << CommandId::save_to_current_file << Change::data_only_the_smallest_streams_fit << "Saved" << QString();
        QTest::newRow("save to the open file, which cannot be written")
            << CommandId::save_to_current_file << Change::the_folder_gone << "Tessaloon Tile Editor" << QString();
    }

    void OnlyASaveToTheOpenFileThatWentAsUsualIsReportedInTheStatusBar() {
        QFETCH(CommandId, command);
        QFETCH(Change, change);
        QFETCH(QString, box_caption);
        QFETCH(QString, status_start);
        EditorWindow editor;
        editor.open_synthetic_image();
        // The image is prepared after it was opened and before the command runs, so the editor
        // already holds its path when the file is replaced by a folder.
        switch (change) {
        case Change::a_painted_pixel: paint_a_pixel(editor); break;
        case Change::data_only_the_smallest_streams_fit: fill_with_data_only_the_smallest_streams_fit(editor); break;
        case Change::the_folder_gone:
            paint_a_pixel(editor);
            std::filesystem::remove(editor.folder / "synthetic.smc");
            std::filesystem::create_directory(editor.folder / "synthetic.smc");  // no file can replace a folder
            break;
        }
        // Queued for every row, but only the save that asks for a file uses it; the others write
        // to the open one.
        editor.dialogs.files_to_save.push_back(editor.folder / "chosen.smc");
        editor.window().run_command(command);

        if (box_caption.isEmpty()) {
            QVERIFY(editor.dialogs.messages.empty());
        } else {
            QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
            const QString caption = editor.dialogs.messages[0].caption;
            // A message without a caption of its own counts as bearing the application's name,
            // which is how the table writes it.
            QCOMPARE(caption.isEmpty() ? QString("Tessaloon Tile Editor") : caption, box_caption);
        }
        const QString status = editor.window().statusBar()->currentMessage();
        // An empty expectation demands an empty status bar, so a save reported in a box may not be
        // reported here as well.
        QVERIFY2(status_start.isEmpty() ? status.isEmpty() : status.startsWith(status_start), qPrintable(status));
    }

    // The line gives the file, the stored range and the share of the relocation area it takes.
    void TheStatusLineSaysWhatTheSaveStored() {
        EditorWindow editor;
        editor.open_synthetic_image();
        paint_a_pixel(editor);
        editor.window().run_command(CommandId::save_to_current_file);
        const QString status = editor.window().statusBar()->currentMessage();
        // Captures the end address, six uppercase hex digits, and the percentage, so the two can
        // be checked against each other without fixing the compressed size.
        const QRegularExpression line(
            "^Saved synthetic\\.smc: stored from 3A0200 to ([0-9A-F]{6}); (\\d+) % of the "
            "relocation area$");
        const QRegularExpressionMatch match = line.match(status);
        QVERIFY2(match.hasMatch(), qPrintable(status));
        // The end address is the last byte stored, hence the + 1: an end of 3B01FF gives 0x3B0200
        // - 0x3A0200 = 0x10000 bytes.
        const std::uint32_t used = match.captured(1).toUInt(nullptr, 16) + 1 - 0x3A0200;
        // The share is taken of 0x60000 bytes and rounded to the nearest whole number: 0x10000
        // bytes are 16.67 %, shown as 17.
        QCOMPARE(match.captured(2).toInt(), qRound(100.0 * used / 0x60000));
        QVERIFY(used > 0);
    }
};

QTEST_MAIN(SaveReportsTest)
#include "save_reports_test.moc"
