// Closing the window never loses unsaved edits: it asks first, and a save that does not
// happen keeps the window open. Also the save report and the real dialogs and boxes.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell_fixture.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/save_rom_image.hpp"

using tessaloon::shell::CloseAnswer;
using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace workspace = tessaloon::workspace;

// Lets QtTest hold a CloseAnswer in a data column and hand it back through QFETCH. It must stand
// at global scope, before the type is first used as a column.
Q_DECLARE_METATYPE(tessaloon::shell::CloseAnswer)

namespace {

// Paints one pixel of the current tile straight through the workspace, without the window. The
// colour is the pixel's own plus 1, wrapped at 16, so the pixel is sure to change: 15 becomes 16
// and then 0. A failed QVERIFY here leaves only this helper, though the test is still marked as
// failed.
void make_an_edit(EditorWindow& editor) {
    auto& state = editor.state();
    state.selection.colour =
        1 + workspace::read_pixel(state.workspace.tileset(state.selection.tileset).tile(state.selection.tile), {0, 0});
    state.selection.colour %= 16;
    QVERIFY(workspace::paint_pixel(state, state.selection.tile, {0, 0}));
}

// Runs `answer` on the next modal dialog to open, once the event loop shows it.
template <typename Dialog, typename Answer>
void answer_next(Answer answer) {
    // The timer must be set before the call that opens the dialog, because that call blocks. The
    // dialog's own event loop then fires the timer and runs the lambda. What the answer captures
    // by reference has to live until the dialog has closed.
    QTimer::singleShot(0, [answer] {
        // Another dialog may still be the active one when the timer fires, such as a file dialog
        // that is about to ask a question. QTRY_VERIFY keeps processing events until the active
        // one has the wanted type.
        QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr);
        answer(*qobject_cast<Dialog*>(QApplication::activeModalWidget()));
    });
}

}  // namespace

// The tests whose names start with TheReal run QtDialogs itself, with the editor's window as
// parent, and answer it from a timer. The others queue answers in editor.dialogs before running a
// command, then read the counts and messages recorded there.
class CloseTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this first and then runs the test of the same name once for each row. The
    // values of a row must follow the columns in order and type.
    void ClosingAsksOnlyAboutUnsavedEditsAndClosesOnlyWhenTheyAreSafe_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<CloseAnswer>("answer");
        QTest::addColumn<bool>("file_writable");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        // Cancel is queued although nothing should be asked. If the question did appear, Cancel
        // would keep the window open, and the check on closing would fail as well as the count of
        // questions.
        QTest::newRow("nothing unsaved") << false << CloseAnswer::cancel << true << true << false;
        QTest::newRow("cancel") << true << CloseAnswer::cancel << true << false << false;
        QTest::newRow("discard") << true << CloseAnswer::discard << true << true << false;
        QTest::newRow("save fails") << true << CloseAnswer::save << false << false << false;
        QTest::newRow("save") << true << CloseAnswer::save << true << true << true;
    }

    // Save writes to the open file, as Save to does; a save that fails keeps the window open.
    void ClosingAsksOnlyAboutUnsavedEditsAndClosesOnlyWhenTheyAreSafe() {
        QFETCH(bool, edited);
        QFETCH(CloseAnswer, answer);
        QFETCH(bool, file_writable);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        EditorWindow editor;
        // The image gets a folder of its own, so the failing row can delete it and leave the rest
        // of the editor's folder in place.
        const std::filesystem::path folder = editor.folder / "images";
        std::filesystem::create_directory(folder);
        const std::filesystem::path image = folder / "open.smc";
        const tessaloon::testing::SyntheticRom rom = tessaloon::testing::build_synthetic_rom();
        QVERIFY(rom.write_to(image));
        QVERIFY(editor.window().open_file(image));
        if (edited) {
            make_an_edit(editor);
        }
        if (!file_writable) {
            // The image is already open, and with its folder gone the later save has nowhere to
            // write.
            std::filesystem::remove_all(folder);
        }
        editor.dialogs.close_answers.push_back(answer);

        editor.window().run_command(CommandId::exit);  // the same path as the close button

        QCOMPARE(editor.dialogs.close_questions, edited ? 1 : 0);
        QCOMPARE(editor.dialogs.save_dialogs, 0);
        QCOMPARE(!editor.window().isVisible(), closed);
        if (!file_writable) {
            // Each section call cuts the text at line breaks and takes one piece, so the first two
            // lines are compared and the rest of the message is left open.
            QCOMPARE(editor.dialogs.messages.back().text.section('\n', 0, 0), QString("wb"));
            QCOMPARE(editor.dialogs.messages.back().text.section('\n', 1, 1), QString::fromStdString(image.string()));
            QVERIFY(editor.state().unsaved_changes);
        } else {
            std::ifstream file(image, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
            // A save carries the edit into the file, so the bytes differ from the built image in
            // that row alone. Cancel and discard must leave the file as it was.
            QCOMPARE(bytes != rom.bytes, written);
            // Discard closes the window but does not clear the flag: edited and not written gives
            // true. After a save the same expression gives false.
            QCOMPARE(editor.state().unsaved_changes, edited && !written);
        }
    }

    // Before any open there is nothing to save: a Save would only write an image of zeros.
    void ClosingBeforeAnyOpenAsksNothingAndWritesNothing() {
        EditorWindow editor;
        editor.state().unsaved_changes = true;  // typed into the property boxes of the empty editor
        // A path is queued so that a wrong save would have somewhere to write, and the last check
        // would then find the file.
        editor.dialogs.files_to_save.push_back(editor.folder / "typed.smc");
        editor.window().run_command(CommandId::exit);
        QCOMPARE(editor.dialogs.close_questions, 0);
        QCOMPARE(editor.dialogs.save_dialogs, 0);
        QVERIFY(!editor.window().isVisible());
        QVERIFY(!std::filesystem::exists(editor.folder / "typed.smc"));
    }

    void SaveReportsTheStoredRangeUnderItsOwnCaption() {
        EditorWindow editor;
        editor.open_synthetic_image();
        make_an_edit(editor);
        editor.dialogs.files_to_save.push_back(editor.folder / "saved.smc");
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString("Saved"));
        // Only the start of the range is fixed here. An end of 3A01FF lies one below that start
        // and would mean an empty range, which the next check rules out.
        QVERIFY(editor.dialogs.messages[0].text.startsWith("Stored from 3A0200 to "));
        QVERIFY(editor.dialogs.messages[0].text != "Stored from 3A0200 to 3A01FF");  // the edited graphics went in

        editor.window().run_command(CommandId::save);  // a cancelled dialog does nothing
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
    }

    // The process may write no file longer than 1 MiB during the save, so the write fails half
    // way: the box says so once, in plain words, and the old file stays.
    void AFailedWriteSaysWhyOnceAndLeavesTheOldFile() {
        EditorWindow editor;
        editor.open_synthetic_image();
        make_an_edit(editor);
        const std::filesystem::path target = editor.folder / "old.smc";
        { std::ofstream(target) << "old"; }
        editor.dialogs.files_to_save.push_back(target);

        rlimit saved_limit{};
        ::getrlimit(RLIMIT_FSIZE, &saved_limit);
        // A write past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead, and the editor can report it.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_limit;
        // Only the soft limit goes down, to 1,048,576 bytes. The hard limit stays, so the process
        // may raise the soft one again afterwards.
        limited.rlim_cur = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        // Limit and handler are put back right after this command and before the first comparison.
        // A failing QCOMPARE returns from the test and would otherwise leave both in force for the
        // tests that follow.
        editor.window().run_command(CommandId::save);
        ::setrlimit(RLIMIT_FSIZE, &saved_limit);
        std::signal(SIGXFSZ, old_handler);

        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString());
        QCOMPARE(editor.dialogs.messages[0].text,
                 QString("Could not save %1: File too large. The file on disk is unchanged.")
                     .arg(QString::fromStdString(target.string())));
        // Three bytes is the length of "old", so a partly written image in its place would show
        // here.
        QCOMPARE(std::filesystem::file_size(target), std::uintmax_t{3});
        QVERIFY(editor.state().unsaved_changes);
    }

    void TheRealQuestionBoxOffersSaveDiscardAndCancel() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        QList<QMessageBox::StandardButton> offered;
        answer_next<QMessageBox>([&offered](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                offered << box.standardButton(button);
            }
            // The order of the buttons can differ between platforms, so they are sorted by enum
            // value. That gives Save, Cancel, Discard, as in the list compared below.
            std::sort(offered.begin(), offered.end());
            QCOMPARE(box.text(), QString("Save changes to the ROM image before closing?"));
            // The click closes the box, which ends the blocking call below and gives it its
            // result.
            box.button(QMessageBox::Discard)->click();
        });
        QCOMPARE(dialogs.ask_save_before_closing(&editor.window()), CloseAnswer::discard);
        QCOMPARE(offered, QList({QMessageBox::Save, QMessageBox::Cancel, QMessageBox::Discard}));
    }

    void TheRealOpenDialogTakesATypedPathAndOffersTheRomFilters() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        const std::filesystem::path image = editor.folder / "typed.smc";
        // The dialog accepts existing files only, so the image has to be on disk before its path
        // is typed.
        tessaloon::testing::build_synthetic_rom().write_to(image);
        QStringList filters;
        answer_next<QFileDialog>([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            QCOMPARE(dialog.defaultSuffix(), QString("smc"));
            QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
            // This is the object name Qt gives the name field in its own file dialog. A platform's
            // native dialog has no such child, so the test needs Qt's version.
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name != nullptr);
            name->setText(QString::fromStdString(image.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QCOMPARE(dialogs.choose_file_to_open(&editor.window()), std::optional(image));
        QCOMPARE(filters, QStringList({"SNES ROM images (*.smc *.sfc)", "All Files (*)"}));
    }

    // "All Files" matches every name: a dump without a suffix opens as it is named.
    void TheRealOpenDialogOpensANameWithoutADot() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        // The name has to come back as "dump". With ".smc" added it would name a file that was
        // never written.
        const std::filesystem::path image = editor.folder / "dump";
        tessaloon::testing::build_synthetic_rom().write_to(image);
        answer_next<QFileDialog>([&](QFileDialog& dialog) {
            auto* filters = dialog.findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(filters != nullptr);
            QTest::keyClick(filters, Qt::Key_Down);  // the user picks "All Files"
            QCOMPARE(dialog.selectedNameFilter(), QString("All Files (*)"));
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            name->setText(QString::fromStdString(image.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QCOMPARE(dialogs.choose_file_to_open(&editor.window()), std::optional(image));
    }

    void TheRealSaveDialogStartsAtTheOpenFileAndAsksBeforeReplacing() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        const std::filesystem::path image = editor.folder / "existing.smc";
        tessaloon::testing::build_synthetic_rom().write_to(image);
        QString shown_name;
        QString shown_folder;
        answer_next<QFileDialog>([&](QFileDialog& dialog) {
            // With this option off, Qt asks before an existing file is replaced.
            QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog.nameFilters(), QStringList({"SNES ROM images (*.smc *.sfc)", "All Files (*)"}));
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            // Name and folder are read before the name is typed over, since they show where the
            // dialog started.
            shown_name = name->text();
            shown_folder = dialog.directory().absolutePath();
            // A name without a suffix gets ".smc", which names the existing file: the dialog asks.
            answer_next<QMessageBox>([](QMessageBox& question) {
                QVERIFY(question.text().contains("existing.smc"));
                question.button(QMessageBox::Yes)->click();
            });
            name->setText(QString::fromStdString((editor.folder / "existing").string()));
            // The question opens while this key press is still being handled, so its answer had to
            // be set up first.
            QTest::keyClick(name, Qt::Key_Return);
        });
        QCOMPARE(dialogs.choose_file_to_save(&editor.window(), image), std::optional(image));
        QCOMPARE(shown_name, QString("existing.smc"));
        QCOMPARE(shown_folder, QString::fromStdString(editor.folder.path().string()));
    }

    void TheRealMessageBoxShowsTheTextWithOneOkButton() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        QString caption;
        answer_next<QMessageBox>([&caption](QMessageBox& box) {
            // Copied out while the box exists and compared after it has closed.
            caption = box.windowTitle();
            QCOMPARE(box.text(), QString("Nothing to undo"));
            QCOMPARE(box.buttons().size(), 1);
            QCOMPARE(box.standardButton(box.buttons().first()), QMessageBox::Ok);
            box.buttons().first()->click();
        });
        // The caption is left empty here, and the box then shows the program's name as its title.
        dialogs.show_message(&editor.window(), {{}, "Nothing to undo"});
        QCOMPARE(caption, QString("Tessaloon Tile Editor"));
    }
};

QTEST_MAIN(CloseTest)
#include "close_test.moc"
