// Unsaved changes kept in a recovery file while the editor runs, and offered at the next start
// when the editor did not close cleanly.
#include <QTest>

#include <unistd.h>

#include "shell/settings.hpp"
#include "shell_fixture.hpp"
#include "support/whole_file.hpp"
#include "workspace/image_as_saved.hpp"

using tessaloon::shell::CloseAnswer;
using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace fs = std::filesystem;

namespace {

// Goes into the expected window titles through QString::arg().
constexpr const char* kEmDash = "\u2014";

// Gives the bytes a save would write, without writing a file, so two editors can be compared by
// content. A helper that returns a value can't use QVERIFY, so edits that don't fit end the whole
// test program through qFatal. The bytes are copied out because the saved image is local.
std::vector<std::uint8_t> as_saved(EditorWindow& editor) {
    const tessaloon::workspace::ImageAsSaved saved = tessaloon::workspace::image_as_saved(editor.state());
    if (!saved.made()) qFatal("the edits do not fit a save");
    return {saved.bytes().begin(), saved.bytes().end()};
}

// An editor whose changes to its image are in a recovery file, as if it had been killed.
struct KilledEditor {
    // This editor stays open for as long as the struct lives. Closing it with the changes given up
    // would remove the recovery file, and its state is still needed to compare with what was
    // recovered.
    EditorWindow editor;
    fs::path image;
    fs::path recovery;

    // The order matters: the path exists only once an image is open, and write_now() writes
    // nothing until there is an unsaved change, so the pixel comes before it.
    KilledEditor() {
        editor.open_synthetic_image();
        image = *editor.window().current_file();
        editor.paint_a_pixel();
        editor.window().recovery().write_now();
        recovery = editor.window().recovery().file_for(image);
    }
};

// A new editor whose state folder holds the recovery file the killed one left.
std::unique_ptr<EditorWindow> start_after(const KilledEditor& killed) {
    // The function runs while the new editor is being set up, when state_folder() already means
    // that editor's folder. The copy keeps its file name, since file_for() ties that name to the
    // image.
    return std::make_unique<EditorWindow>([&killed] {
        const fs::path folder = tessaloon::shell::Settings::state_folder() / "recovery";
        fs::create_directories(folder);
        fs::copy_file(killed.recovery, folder / killed.recovery.filename());
    });
}

}  // namespace

// The tests follow a recovery file from the change that creates it, through the question at the
// next start, to the save, undo or discard that removes it. Dialog answers are queued beforehand,
// as the number of the chosen button.
class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void TheRecoveryFileGoesOnceTheChangesAreSavedOrGivenUp() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const fs::path recovery = editor.window().recovery().file_for(*editor.window().current_file());
        // The file must lie below the test's temporary folder, so no test touches the user's real
        // state folder.
        QVERIFY(recovery.string().starts_with((editor.folder / "state" / "tessaloon" / "recovery").string()));
        editor.window().recovery().write_now();
        QVERIFY2(!fs::exists(recovery), "nothing unsaved, nothing kept");

        editor.paint_a_pixel();
        editor.window().recovery().write_now();
        // Its presence is checked before each of the three ways to remove it; otherwise its
        // absence afterwards would prove nothing.
        QVERIFY(fs::exists(recovery));
        editor.window().run_command(CommandId::save_to_current_file);
        QVERIFY(!fs::exists(recovery));

        editor.paint_a_pixel();
        editor.window().recovery().write_now();
        QVERIFY(fs::exists(recovery));
        // One pixel was painted since the save, so a single undo returns to the saved image.
        editor.window().run_command(CommandId::undo);
        QVERIFY2(!fs::exists(recovery), "undone back to the saved image");

        editor.paint_a_pixel();
        editor.window().recovery().write_now();
        // Queued before close(), which asks its question before it returns.
        editor.dialogs.close_answers.push_back(CloseAnswer::discard);
        QVERIFY(editor.window().close());
        QVERIFY(!fs::exists(recovery));
    }

    void TheNextStartOffersTheChangesAndRecoversThemUnderTheImagesName() {
        KilledEditor killed;
        const auto next = start_after(killed);
        // 0 picks the first of the two answers listed below, Recover; 1 would be Discard.
        next->dialogs.answers.push_back(0);
        QVERIFY(next->window().offer_recovery());

        QCOMPARE(next->dialogs.questions.size(), std::size_t{1});
        const tessaloon::shell::Question& question = next->dialogs.questions[0];
        QCOMPARE(question.text, QString("Tessaloon Tile Editor quit unexpectedly while synthetic.smc had unsaved "
                                        "changes. Recover them?"));
        QCOMPARE(question.answers, QStringList({"Recover", "Discard"}));
        // [*] is Qt's placeholder for the modified mark. windowTitle() returns it as written, so
        // whether the mark shows is checked separately.
        QCOMPARE(next->window().windowTitle(), QString("synthetic.smc[*] %1 Tessaloon Tile Editor").arg(kEmDash));
        QVERIFY(next->window().isWindowModified());
        QCOMPARE(next->window().current_file(), std::optional<fs::path>(killed.image));
        // Both editors must save the same bytes, which shows that the painted pixel came back and
        // not just the name.
        QVERIFY(as_saved(*next) == as_saved(killed.editor));

        next->window().run_command(CommandId::save_to_current_file);
        QVERIFY(!fs::exists(tessaloon::shell::Settings::state_folder() / "recovery" / killed.recovery.filename()));
    }

    void DiscardRemovesTheFileAndNotNowKeepsItForTheNextStart() {
        KilledEditor killed;
        const auto later = start_after(killed);
        // No answer is queued, which stands for Not now: nothing is recovered and the file stays.
        QVERIFY(!later->window().offer_recovery());
        QCOMPARE(later->dialogs.questions.size(), std::size_t{1});
        const fs::path kept = tessaloon::shell::Settings::state_folder() / "recovery" / killed.recovery.filename();
        QVERIFY(fs::exists(kept));

        // Asking again in the same editor stands for the next start. The result is false here too,
        // since Discard recovers nothing.
        later->dialogs.answers.push_back(1);
        QVERIFY(!later->window().offer_recovery());
        QVERIFY(!fs::exists(kept));
        QVERIFY(!later->window().image_open());
    }

    // A backup opened without a file of its own: its changes are kept under this editor's name
    // for an image without a file, and come back under the name the title gave it.
    void AnImageWithoutAFileIsKeptAndOfferedUnderItsName() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // This first change and save leave a backup behind, which item 0 of the restore list then
        // picks.
        editor.paint_a_pixel();
        editor.window().run_command(CommandId::save_to_current_file);
        editor.dialogs.item_choices.push_back(0);
        editor.window().run_command(CommandId::restore_backup);
        QVERIFY(!editor.window().current_file());
        const QString title = editor.window().windowTitle();
        QVERIFY(title.startsWith("synthetic.smc as of "));
        // The name is what stands before " (not saved)", and the question at the next start must
        // use it unchanged.
        const QString name = title.left(title.indexOf(" (not saved)"));
        editor.paint_a_pixel();
        editor.window().recovery().write_now();
        // An image without a file has no path to name its recovery file after, so the process id
        // is used instead, which differs between running editors.
        const fs::path own = editor.window().recovery().folder() / ("unsaved-image-" + std::to_string(::getpid()));
        QVERIFY(fs::exists(own));

        // The next start finds it under the name another editor gave it.
        const fs::path other_editors = "unsaved-image-4194303";
        const auto next = std::make_unique<EditorWindow>([&] {
            const fs::path folder = tessaloon::shell::Settings::state_folder() / "recovery";
            fs::create_directories(folder);
            fs::copy_file(own, folder / other_editors);
        });
        next->dialogs.answers.push_back(0);
        QVERIFY(next->window().offer_recovery());
        QCOMPARE(next->dialogs.questions.size(), std::size_t{1});
        QCOMPARE(next->dialogs.questions[0].text,
                 "Tessaloon Tile Editor quit unexpectedly while " + name + " had unsaved changes. Recover them?");
        QCOMPARE(next->window().windowTitle(), name + QString(" (not saved)[*] %1 Tessaloon Tile Editor").arg(kEmDash));
        QVERIFY(next->window().isWindowModified());
        QVERIFY(!next->window().current_file());
        QVERIFY(as_saved(*next) == as_saved(editor));
        const fs::path next_folder = next->window().recovery().folder();
        // The recovered changes now belong to this editor: the other file is gone and they are
        // kept under its own name, which equals the first editor's because the process is the
        // same.
        QVERIFY(!fs::exists(next_folder / other_editors));
        QVERIFY(fs::exists(next_folder / own.filename()));

        // Saved to a file, the changes need keeping no more.
        next->dialogs.files_to_save.push_back(next->folder / "recovered.smc");
        next->window().run_command(CommandId::save);
        QCOMPARE(next->window().current_file(), std::optional<fs::path>(next->folder / "recovered.smc"));
        QVERIFY(!fs::exists(next_folder / own.filename()));
    }

    void ARecoveryFileOlderThanItsImageIsNotOffered() {
        KilledEditor killed;
        // The ten seconds leave room for the copy made next, which is written a little later than
        // the file it comes from and must still be older than the image.
        fs::last_write_time(killed.image, fs::last_write_time(killed.recovery) + std::chrono::seconds(10));
        const auto next = start_after(killed);
        QVERIFY(!next->window().offer_recovery());
        QVERIFY(next->dialogs.questions.empty());
    }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
