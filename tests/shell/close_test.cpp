// Closing the window never loses unsaved edits: it asks first, and a save that does not
// happen keeps the window open. Also the save report and the real dialogs and boxes.
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include <QApplication>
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

Q_DECLARE_METATYPE(tessaloon::shell::CloseAnswer)

namespace {

enum class SaveTarget { none, good_file, missing_folder };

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
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr);
        answer(*qobject_cast<Dialog*>(QApplication::activeModalWidget()));
    });
}

}  // namespace

class CloseTest : public QObject {
    Q_OBJECT

private slots:
    void ClosingAsksOnlyAboutUnsavedEditsAndClosesOnlyWhenTheyAreSafe_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<CloseAnswer>("answer");
        QTest::addColumn<SaveTarget>("target");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing unsaved") << false << CloseAnswer::cancel << SaveTarget::none << true << false;
        QTest::newRow("cancel") << true << CloseAnswer::cancel << SaveTarget::none << false << false;
        QTest::newRow("discard") << true << CloseAnswer::discard << SaveTarget::none << true << false;
        QTest::newRow("save, dialog cancelled") << true << CloseAnswer::save << SaveTarget::none << false << false;
        QTest::newRow("save fails") << true << CloseAnswer::save << SaveTarget::missing_folder << false << false;
        QTest::newRow("save") << true << CloseAnswer::save << SaveTarget::good_file << true << true;
    }

    void ClosingAsksOnlyAboutUnsavedEditsAndClosesOnlyWhenTheyAreSafe() {
        QFETCH(bool, edited);
        QFETCH(CloseAnswer, answer);
        QFETCH(SaveTarget, target);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        EditorWindow editor;
        editor.open_synthetic_image();
        if (edited) {
            make_an_edit(editor);
        }
        editor.dialogs.close_answers.push_back(answer);
        const std::filesystem::path saved =
            editor.folder / (target == SaveTarget::missing_folder ? "no/such.smc" : "saved.smc");
        if (target != SaveTarget::none) {
            editor.dialogs.files_to_save.push_back(saved);
        }

        editor.window().run_command(CommandId::exit);  // the same path as the close button

        QCOMPARE(editor.dialogs.close_questions, edited ? 1 : 0);
        QCOMPARE(editor.dialogs.save_dialogs, answer == CloseAnswer::save && edited ? 1 : 0);
        QCOMPARE(!editor.window().isVisible(), closed);
        QCOMPARE(std::filesystem::exists(saved), written);
        if (target == SaveTarget::missing_folder) {
            QCOMPARE(editor.dialogs.messages.back().text.section('\n', 0, 0), QString("wb"));
            QCOMPARE(editor.dialogs.messages.back().text.section('\n', 1, 1), QString::fromStdString(saved.string()));
        }
        if (written) {
            QCOMPARE(std::filesystem::file_size(saved), std::uintmax_t{0x400200});
            QVERIFY(!editor.state().unsaved_changes);
        }
    }

    void SaveReportsTheStoredRangeUnderItsOwnCaption() {
        EditorWindow editor;
        editor.open_synthetic_image();
        make_an_edit(editor);
        editor.dialogs.files_to_save.push_back(editor.folder / "saved.smc");
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString("Saved"));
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
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_limit;
        limited.rlim_cur = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        editor.window().run_command(CommandId::save);
        ::setrlimit(RLIMIT_FSIZE, &saved_limit);
        std::signal(SIGXFSZ, old_handler);

        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString());
        QCOMPARE(editor.dialogs.messages[0].text,
                 QString("Could not save %1: File too large. The file on disk is unchanged.")
                     .arg(QString::fromStdString(target.string())));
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
            std::sort(offered.begin(), offered.end());
            QCOMPARE(box.text(), QString("Save changes to the ROM image before closing?"));
            box.button(QMessageBox::Discard)->click();
        });
        QCOMPARE(dialogs.ask_save_before_closing(&editor.window()), CloseAnswer::discard);
        QCOMPARE(offered, QList({QMessageBox::Save, QMessageBox::Cancel, QMessageBox::Discard}));
    }

    void TheRealOpenDialogTakesATypedPathAndOffersTheRomFilters() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        const std::filesystem::path image = editor.folder / "typed.smc";
        tessaloon::testing::build_synthetic_rom().write_to(image);
        QStringList filters;
        answer_next<QFileDialog>([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            QCOMPARE(dialog.defaultSuffix(), QString("smc"));
            QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name != nullptr);
            name->setText(QString::fromStdString(image.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QCOMPARE(dialogs.choose_file_to_open(&editor.window()), std::optional(image));
        QCOMPARE(filters, QStringList({"SNES Rom files (*.smc)", "All Files (*.*)"}));
    }

    void TheRealSaveDialogDoesNotAskBeforeOverwriting() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        const std::filesystem::path image = editor.folder / "existing.smc";
        tessaloon::testing::build_synthetic_rom().write_to(image);
        answer_next<QFileDialog>([&](QFileDialog& dialog) {
            QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            // A name without a suffix gets ".smc".
            dialog.findChild<QLineEdit*>("fileNameEdit")
                ->setText(QString::fromStdString((editor.folder / "existing").string()));
            QTest::keyClick(dialog.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
        });
        QCOMPARE(dialogs.choose_file_to_save(&editor.window()), std::optional(image));
    }

    void TheRealMessageBoxShowsTheTextWithOneOkButton() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        QString caption;
        answer_next<QMessageBox>([&caption](QMessageBox& box) {
            caption = box.windowTitle();
            QCOMPARE(box.text(), QString("Nothing to undo"));
            QCOMPARE(box.buttons().size(), 1);
            QCOMPARE(box.standardButton(box.buttons().first()), QMessageBox::Ok);
            box.buttons().first()->click();
        });
        dialogs.show_message(&editor.window(), {{}, "Nothing to undo"});
        QCOMPARE(caption, QString("Tessaloon Tile Editor"));
    }
};

QTEST_MAIN(CloseTest)
#include "close_test.moc"
