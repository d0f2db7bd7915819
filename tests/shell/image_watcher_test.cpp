// The open image changed on disk by another program: reloaded when nothing is unsaved, asked
// about otherwise, and the editor's own saves pass unnoticed.
#include <QTest>

#include "shell_fixture.hpp"
#include "support/synthetic_rom.hpp"
#include "support/whole_file.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace fs = std::filesystem;

namespace {

// Longest wait, in milliseconds, for a change on disk to reach the editor. The QTRY macros poll
// and go on as soon as their condition holds, so a passing test rarely takes this long.
constexpr int kNoticed = 5000;

// Another program's save: a new file renamed over the image, as most programs write.
void replace_by_rename(const fs::path& image, std::uint32_t seed) {
    // Written in the image's own directory because a rename cannot cross from one file system to
    // another.
    const fs::path written = image.parent_path() / ".other-program.tmp";
    if (!tessaloon::testing::build_synthetic_rom({.seed = seed}).write_to(written)) qFatal("could not write");
    fs::rename(written, image);
}

// Needs a seed other than the one the image was last built with: with equal bytes shows_image_of
// would hold before any reload had happened.
void rewrite_in_place(const fs::path& image, std::uint32_t seed) {
    if (!tessaloon::testing::build_synthetic_rom({.seed = seed}).write_to(image)) qFatal("could not write");
}

// Reads the file anew at each call, so it can be polled. The four-iterator std::equal also
// compares lengths, so a file that is only a prefix of the image in memory does not match.
bool shows_image_of(EditorWindow& editor, const fs::path& file) {
    const std::vector<std::uint8_t> bytes = tessaloon::testing::file_bytes(file);
    const auto image = editor.state().image.bytes();
    return std::equal(bytes.begin(), bytes.end(), image.begin(), image.end());
}

// A failed QVERIFY returns from this helper only, not from the test that called it.
void activate(EditorWindow& editor) {
    editor.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
}

}  // namespace

class ImageWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void AnImageWithNothingUnsavedIsReloadedEachTimeAnotherProgramSavesIt() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const fs::path image = *editor.window().current_file();

        replace_by_rename(image, 7);
        QTRY_VERIFY_WITH_TIMEOUT(shows_image_of(editor, image), kNoticed);
        QCOMPARE(editor.window().status_line().report_text(),
                 QString("Reloaded synthetic.smc: another program changed it."));

        // The watch moved on to the file that replaced the first one.
        rewrite_in_place(image, 8);
        QTRY_VERIFY_WITH_TIMEOUT(shows_image_of(editor, image), kNoticed);
        replace_by_rename(image, 9);
        QTRY_VERIFY_WITH_TIMEOUT(shows_image_of(editor, image), kNoticed);
        QVERIFY(editor.dialogs.questions.empty());
        QVERIFY(!editor.window().isWindowModified());
    }

    void TheEditorsOwnSavesAreNotTakenForAnotherProgramsChange() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // The second round saves over a file that the editor itself has already written once.
        for (int i = 0; i < 2; ++i) {
            editor.paint_a_pixel();
            editor.window().run_command(CommandId::save_to_current_file);
        }
        const QString report = editor.window().status_line().report_text();
        QVERIFY(report.startsWith("Saved synthetic.smc"));
        // That nothing happens cannot be polled for, so events are processed for a full second
        // before the report is compared. A reload would have replaced its text.
        QTest::qWait(1000);
        QCOMPARE(editor.window().status_line().report_text(), report);
        QVERIFY(editor.dialogs.questions.empty());
    }

    void UnsavedChangesAreKeptUnlessTheUserChoosesToReload() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        const fs::path image = *editor.window().current_file();
        editor.paint_a_pixel();

        replace_by_rename(image, 7);
        // No answer is queued yet, and the checks below find the unsaved image kept.
        QTRY_COMPARE_WITH_TIMEOUT(editor.dialogs.questions.size(), std::size_t{1}, kNoticed);
        const tessaloon::shell::Question& question = editor.dialogs.questions[0];
        QCOMPARE(question.text, QString("synthetic.smc has been changed by another program. Reload it and discard "
                                        "your unsaved changes?"));
        QCOMPARE(question.answers, QStringList{"Reload"});
        QCOMPARE(question.cancel, QString("Keep Mine"));
        QVERIFY(editor.window().isWindowModified());
        QVERIFY(!shows_image_of(editor, image));

        // Index 0 picks "Reload", the only entry in the question's answers. It is queued before
        // the file changes because the question comes up during the wait.
        editor.dialogs.answers.push_back(0);
        replace_by_rename(image, 8);
        QTRY_VERIFY_WITH_TIMEOUT(shows_image_of(editor, image), kNoticed);
        QCOMPARE(editor.dialogs.questions.size(), std::size_t{2});
        QVERIFY(!editor.window().isWindowModified());
    }
};

QTEST_MAIN(ImageWatcherTest)
#include "image_watcher_test.moc"
