// The window around its files: the title and its modified mark, the question before another
// image replaces unsaved edits, Save to the open file, the recent files and a dropped file.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "shell/command_line.hpp"
#include "shell_fixture.hpp"
#include "support/whole_file.hpp"
#include "views/tile_editor.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CloseAnswer;
using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::file_bytes;
namespace workspace = tessaloon::workspace;

// The data-driven tests below keep these types in table columns, which needs them known to Qt's
// meta-type system. The macro has to stand outside every namespace and before the first use.
Q_DECLARE_METATYPE(tessaloon::shell::CloseAnswer)
Q_DECLARE_METATYPE(tessaloon::shell::EditorCommandLine::Action)

namespace {

// Inserted through %1 into the expected window titles.
constexpr const char* kEmDash = "\u2014";

// Writes a synthetic image of its own seed, so that two of them differ.
std::filesystem::path write_image(EditorWindow& editor, const std::string& name, std::uint32_t seed = 1) {
    // The file lies directly in the test's own folder, and a second call with the same name writes
    // over it. Two images written with the default seed hold the same bytes.
    const std::filesystem::path path = editor.folder / name;
    tessaloon::testing::SyntheticRomOptions options;
    options.seed = seed;
    // Ends the whole run at once: QVERIFY returns without a value, so it cannot be used in a
    // function that returns a path.
    if (!tessaloon::testing::build_synthetic_rom(options).write_to(path)) qFatal("could not write %s", name.c_str());
    return path;
}

// Paints pixel (0, 0) of Layer 1 with a colour it does not have, through the view.
void paint_through_the_view(EditorWindow& editor) {
    auto& state = editor.state();
    const workspace::TileBytes tile = state.workspace.tileset(state.selection.tileset).tile(state.selection.tile);
    // The next colour, wrapping from 15 to 0, always differs from the present one. Painting the
    // same colour would leave nothing to save or undo.
    state.selection.colour = (workspace::read_pixel(tile, {0, 0}) + 1) % 16;
    QWidget& layer = editor.view("edit1");
    // Press and release go to the widget as a user's click would, so the window notices the edit
    // by its usual route. Setting the pixel in the state directly would bypass that.
    tessaloon::testing::press(layer, {1, 1});
    tessaloon::testing::release(layer, {1, 1});
}

// Finds a File command by the number stored in its action, because the text of some items changes
// with the open file. Returns null if the menu lacks the command.
QAction* file_action(EditorWindow& editor, CommandId id) {
    for (QAction* action : editor.window().menuBar()->actions().first()->menu()->actions()) {
        if (action->data().toInt() == static_cast<int>(id)) return action;
    }
    return nullptr;
}

// Takes the plain window type, so that it also serves a second MainWindow made without the
// fixture. It looks the menu up on each call and ends the run if the menu is missing, so callers
// always get a valid reference.
QMenu& recent_menu(QMainWindow& window) {
    for (QAction* action : window.menuBar()->actions().first()->menu()->actions()) {
        if (action->menu() != nullptr && action->text() == "Open &Recent") return *action->menu();
    }
    qFatal("no Open Recent menu");
}

// The entries of Open Recent, without the separator and "Clear Menu".
QStringList recent_entries(QMainWindow& window) {
    QStringList entries;
    for (QAction* action : recent_menu(window).actions()) {
        // The separator marks the end of the files. It has to be there even when the list is
        // empty, or "Clear Menu" would be counted as an entry.
        if (action->isSeparator()) break;
        entries << action->text();
    }
    return entries;
}

QString entry_text(int number, const std::filesystem::path& path) {
    // The ampersand marks the key that chooses the entry: "&1" to "&9" for the first nine and
    // "1&0", the 0 key, for the tenth.
    const QString keyed = number < 10 ? QString("&%1").arg(number) : QString("1&0");
    return keyed + " " + QString::fromStdString(path.string());
}

// Sends a drag as the two events a window would get. The events only point to the MIME data, which
// is fine here because sendEvent delivers each one before it returns.
void drop(QWidget& target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    // A window that refuses the drag gets no drop, just as on a real desktop, so a refused drag
    // must show no effect.
    if (!enter.isAccepted()) return;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
}

}  // namespace

// Each slot starts with its own EditorWindow, folder and scripted dialogs. A test queues the
// answers first, then triggers a command or drops a file, and last looks at the window, the files
// on disk and the counts of dialogs shown. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row.
class FileHandlingTest : public QObject {
    Q_OBJECT

private slots:
    void TheTitleNamesTheOpenFileAndMarksUnsavedChanges() {
        EditorWindow editor;
        QCOMPARE(editor.window().windowTitle(), QString("Tessaloon Tile Editor"));

        const std::filesystem::path image = write_image(editor, "forest.smc");
        QVERIFY(editor.window().open_file(image));
        // Qt replaces the [*] by a mark only when it shows the title, and windowTitle() returns it
        // as it was set. The text is therefore the same with and without changes, and the mark is
        // checked through isWindowModified().
        QCOMPARE(editor.window().windowTitle(), QString("forest.smc[*] %1 Tessaloon Tile Editor").arg(kEmDash));
        QVERIFY(!editor.window().isWindowModified());

        paint_through_the_view(editor);
        QVERIFY(editor.state().unsaved_changes);
        QVERIFY(editor.window().isWindowModified());
        // Undoing back to the state the file holds clears the mark again.
        editor.window().run_command(CommandId::undo);
        QVERIFY(!editor.window().isWindowModified());

        // Paints again because the undo left nothing to save. The save must then clear the mark by
        // itself.
        paint_through_the_view(editor);
        QVERIFY(editor.window().isWindowModified());
        editor.window().run_command(CommandId::save_to_current_file);
        QVERIFY(!editor.window().isWindowModified());

        // Typing a property byte changes no picture, but the mark follows it all the same.
        QTest::keyClicks(&editor.window().views().property_grid().box(3), "7");
        // Both the state's flag and the window's mark are checked, since the window has to pick up
        // a change that repaints no picture.
        QVERIFY(editor.state().unsaved_changes);
        QVERIFY(editor.window().isWindowModified());
    }

    void AnotherImageReplacesUnsavedEditsOnlyWhenTheyAreSafe_data() {
        QTest::addColumn<CloseAnswer>("answer");
        QTest::addColumn<bool>("save_fails");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("first_file_written");
        // The columns after the answer are: whether the save is made to fail, whether the second
        // image ends up open, and whether the first file's bytes change on disk.
        QTest::newRow("cancel") << CloseAnswer::cancel << false << false << false;
        QTest::newRow("discard") << CloseAnswer::discard << false << true << false;
        QTest::newRow("save") << CloseAnswer::save << false << true << true;
        // The user agreed to save but the edits did not reach the disk, so the outcome must be
        // that of cancel: the first image stays open.
        QTest::newRow("save fails") << CloseAnswer::save << true << false << false;
    }

    // The same question guards Open, a recent file and a dropped file.
    void AnotherImageReplacesUnsavedEditsOnlyWhenTheyAreSafe() {
        QFETCH(CloseAnswer, answer);
        QFETCH(bool, save_fails);
        QFETCH(bool, replaced);
        QFETCH(bool, first_file_written);
        enum class Way { open_command, recent_file, dropped_file };
        // Each way gets a new window and new files, so the counts checked below start at zero for
        // each of them.
        for (const Way way : {Way::open_command, Way::recent_file, Way::dropped_file}) {
            EditorWindow editor;
            const std::filesystem::path second = write_image(editor, "second.smc", 2);
            QVERIFY(editor.window().open_file(second));  // so that Open Recent lists it
            // The first image gets a folder of its own, which can be removed to make its save fail
            // without touching the second image.
            std::filesystem::create_directory(editor.folder / "first");
            const std::filesystem::path first = editor.folder / "first" / "first.smc";
            // The helper writes only to the top folder, so the image is moved from there into
            // place.
            std::filesystem::rename(write_image(editor, "first.smc"), first);
            QVERIFY(editor.window().open_file(first));
            // Read before the painting, to tell later whether the question led to a write.
            const std::vector<std::uint8_t> first_before = file_bytes(first);
            paint_through_the_view(editor);
            // Removed only after the image was opened and painted, so the one thing that fails is
            // the save chosen in the question.
            if (save_fails) std::filesystem::remove_all(editor.folder / "first");
            editor.dialogs.open_answers.push_back(answer);

            switch (way) {
            case Way::open_command:
                editor.dialogs.files_to_open.push_back(second);
                editor.window().run_command(CommandId::open);
                // The Open dialog may appear only once the edits are dealt with. After cancel or a
                // failed save it must not appear at all, so the count is 0.
                QCOMPARE(editor.dialogs.open_dialogs, answer == CloseAnswer::cancel || save_fails ? 0 : 1);
                break;
            // The newest file comes first: entry 0 is the first image, opened last, and entry 1 is
            // the second.
            case Way::recent_file: recent_menu(editor.window()).actions()[1]->trigger(); break;
            case Way::dropped_file:
                drop(editor.window(), {QUrl::fromLocalFile(QString::fromStdString(second.string()))});
                break;
            }

            QCOMPARE(editor.dialogs.open_questions, 1);
            // Answering "save" writes to the open file and asks for no name.
            QCOMPARE(editor.dialogs.save_dialogs, 0);
            QCOMPARE(editor.window().current_file(), std::optional(replaced ? second : first));
            // If the first image stayed, its edits are still unsaved. A newly opened image starts
            // without any.
            QCOMPARE(editor.state().unsaved_changes, !replaced);
            // Skipped when the save was made to fail, because the first file went with its folder.
            if (!save_fails) QCOMPARE(file_bytes(first) != first_before, first_file_written);
        }
    }

    // As the command line's IMAGE does at start-up: a failure shows Open's message and the
    // editor stays empty.
    void AFileThatCannotBeOpenedLeavesTheWindowEmpty() {
        EditorWindow editor;
        const std::filesystem::path missing = editor.folder / "missing.smc";
        QVERIFY(!editor.window().open_file(missing));
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        // Only the first line of the message is compared here; what follows it is left open.
        QCOMPARE(editor.dialogs.messages[0].text.section('\n', 0, 0), QString("rb"));
        QCOMPARE(editor.window().current_file(), std::nullopt);
        QCOMPARE(editor.window().windowTitle(), QString("Tessaloon Tile Editor"));
        QVERIFY(!editor.state().workspace.rom_loaded);
        // A file joins the recent list only when it has opened, not when opening was tried.
        QCOMPARE(recent_entries(editor.window()), QStringList());
    }

    void NothingUnsavedOpensWithoutAQuestion() {
        EditorWindow editor;
        QVERIFY(editor.window().open_file(write_image(editor, "a.smc")));
        const std::filesystem::path b = write_image(editor, "b.smc", 2);
        editor.dialogs.files_to_open.push_back(b);
        editor.window().run_command(CommandId::open);
        // Opening over an image without changes must not ask anything.
        QCOMPARE(editor.dialogs.open_questions, 0);
        QCOMPARE(editor.window().current_file(), std::optional(b));
    }

    void SaveToWritesTheOpenFileWithoutADialogAndSaveAsMovesIt() {
        EditorWindow editor;
        // The pointer is fetched once and used to the end of the test, so the menu has to keep
        // this action and change its text and state instead of replacing it.
        QAction* save_to = file_action(editor, CommandId::save_to_current_file);
        QVERIFY(!save_to->isEnabled());

        const std::filesystem::path image = write_image(editor, "town.smc");
        QVERIFY(editor.window().open_file(image));
        QVERIFY(save_to->isEnabled());
        QCOMPARE(save_to->text(), QString("Save to town.smc"));
        const std::vector<std::uint8_t> before = file_bytes(image);
        paint_through_the_view(editor);

        save_to->trigger();
        QCOMPARE(editor.dialogs.save_dialogs, 0);
        // Compared only up to the end address, which depends on how much the save stored.
        QVERIFY(editor.window().status_line().report_text().startsWith("Saved town.smc: stored from 3A0200 to "));
        QVERIFY(file_bytes(image) != before);
        // 0x400200 is 4 MiB plus 512 bytes. The save must change the contents but not the length.
        QCOMPARE(file_bytes(image).size(), std::size_t{0x400200});

        // Save... starts from the open file and, once written, the window follows the new file.
        const std::filesystem::path copy = editor.folder / "town copy.smc";
        editor.dialogs.files_to_save.push_back(copy);
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.dialogs.suggested_save_file, std::optional(image));
        // Nothing was edited between the two saves, so the copy must match the first file byte for
        // byte.
        QCOMPARE(file_bytes(copy), file_bytes(image));
        QCOMPARE(editor.window().windowTitle(), QString("town copy.smc[*] %1 Tessaloon Tile Editor").arg(kEmDash));
        QCOMPARE(save_to->text(), QString("Save to town copy.smc"));
        QCOMPARE(editor.window().current_file(), std::optional(copy));
    }

    // Saved back without a header: the headered image's save without its first 512 bytes.
    void AHeaderlessImageIsSavedBackAsItCame() {
        // Indexed by the flag of the loop: 0 holds the save with the header and 1 the save without
        // it.
        std::vector<std::uint8_t> saved[2];
        for (const bool headerless : {false, true}) {
            EditorWindow editor;
            std::vector<std::uint8_t> bytes = tessaloon::testing::build_synthetic_rom().bytes;
            // The first 512 bytes are the header. Without them the rest is the same image.
            if (headerless) bytes.erase(bytes.begin(), bytes.begin() + 512);
            const std::filesystem::path image = editor.folder / (headerless ? "dump.sfc" : "dump.smc");
            // The stream is a temporary that is flushed and closed at the end of this statement,
            // before the window opens the file.
            std::ofstream(image, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            QVERIFY(editor.window().open_file(image));
            // Both rounds start from the same image and paint the same pixel, so the two saves may
            // differ only in the header.
            paint_through_the_view(editor);
            editor.window().run_command(CommandId::save_to_current_file);
            saved[headerless] = file_bytes(image);
        }
        QCOMPARE(saved[0].size(), std::size_t{0x400200});
        QCOMPARE(saved[1].size(), std::size_t{0x400000});
        // Compares the whole headerless file with the other one from byte 512 on. The two sizes
        // checked above, 0x200 apart, keep the comparison inside both.
        QVERIFY(std::equal(saved[1].begin(), saved[1].end(), saved[0].begin() + 512));
    }

    void AFailedSaveKeepsTheFileTheWindowNames() {
        EditorWindow editor;
        const std::filesystem::path image = write_image(editor, "kept.smc");
        QVERIFY(editor.window().open_file(image));
        paint_through_the_view(editor);
        // The folder in this path does not exist, so the file cannot be created.
        editor.dialogs.files_to_save.push_back(editor.folder / "no such folder" / "other.smc");
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.dialogs.messages.back().text.section('\n', 0, 0), QString("wb"));
        // The window moves to a new file only once that file has been written. Until then the old
        // name and the mark both stay.
        QCOMPARE(editor.window().current_file(), std::optional(image));
        QVERIFY(editor.window().isWindowModified());
    }

    // Save... into a FIFO that no program reads is refused at once instead of freezing the
    // window, and the edits stay unsaved.
    void SavingIntoAFifoThatNoProgramReadsIsRefusedAtOnce() {
        EditorWindow editor;
        const std::filesystem::path image = write_image(editor, "kept.smc");
        QVERIFY(editor.window().open_file(image));
        paint_through_the_view(editor);
        const std::filesystem::path fifo = editor.folder / "fifo.smc";
        // Opening a FIFO for writing normally waits until a program opens it for reading. Here
        // none ever does, so an ordinary open would hang this test.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        editor.dialogs.files_to_save.push_back(fifo);
        editor.window().run_command(CommandId::save);
        const QString path = QString::fromStdString(fifo.string());
        // The path occurs twice in the message, and the whole text is compared, including the
        // advice on what to do.
        QCOMPARE(editor.dialogs.messages.back().text, "Could not save " + path + ": no program is reading " + path +
                                                          ". Start the program that reads it, then save again.");
        QCOMPARE(editor.window().current_file(), std::optional(image));
        QVERIFY(editor.window().isWindowModified());
    }

    void OpenRecentListsTheLastTenImagesNewestFirstAndKeepsThem() {
        EditorWindow editor;
        QCOMPARE(recent_entries(editor.window()), QStringList());
        std::vector<std::filesystem::path> images;
        // Twelve images are two more than the list holds, so the oldest must fall off the end.
        for (int i = 0; i < 12; ++i) images.push_back(write_image(editor, "image" + std::to_string(i) + ".smc"));
        for (const auto& image : images) QVERIFY(editor.window().open_file(image));
        // After the loop the list runs from image 11 down to image 2. This puts 5 in front and
        // closes the gap it left.
        QVERIFY(editor.window().open_file(images[5]));  // opened again: back to the top, listed once
        editor.dialogs.files_to_save.push_back(editor.folder / "saved.smc");
        editor.window().run_command(CommandId::save);  // saved files are listed too

        // The saved file comes in at the top and pushes image 2 off the end. Image 5 no longer
        // stands between 6 and 4, which shows that it is listed only once.
        const QStringList expected = {entry_text(1, editor.folder / "saved.smc"),
                                      entry_text(2, images[5]),
                                      entry_text(3, images[11]),
                                      entry_text(4, images[10]),
                                      entry_text(5, images[9]),
                                      entry_text(6, images[8]),
                                      entry_text(7, images[7]),
                                      entry_text(8, images[6]),
                                      entry_text(9, images[4]),
                                      entry_text(10, images[3])};
        QCOMPARE(recent_entries(editor.window()), expected);

        // The list lives in the settings file as absolute paths, so the next run offers it too.
        QSettings file(QString::fromStdString((editor.folder / "config" / "tessaloon" / "tile-editor.ini").string()),
                       QSettings::IniFormat);
        QCOMPARE(file.value("files/recent").toStringList().size(), 10);
        QCOMPARE(file.value("files/recent").toStringList().first(),
                 QString::fromStdString((editor.folder / "saved.smc").string()));
        QCOMPARE(recent_menu(editor.window()).actions().size(), 12);  // ten entries, a separator, Clear Menu
        {
            // A second window with an empty state stands for the next run. It has opened nothing,
            // so its entries can come only from the settings.
            auto next_state = std::make_unique<workspace::EditorState>();
            tessaloon::shell::MainWindow next_run(*next_state, editor.dialogs);
            QCOMPARE(recent_entries(next_run), expected);
        }

        // Choosing an entry opens it.
        recent_menu(editor.window()).actions()[2]->trigger();
        // Position 2 is the third entry of the expected list, image 11.
        QCOMPARE(editor.window().current_file(), std::optional(images[11]));
        QCOMPARE(recent_entries(editor.window()).first(), entry_text(1, images[11]));
    }

    void ARecentFileThatHasGoneIsTakenOffTheListWithAMessage() {
        EditorWindow editor;
        const std::filesystem::path kept = write_image(editor, "kept.smc");
        const std::filesystem::path gone = write_image(editor, "gone.smc");
        QVERIFY(editor.window().open_file(kept));
        // Opened last, so it is the first entry of the menu and also the image the window holds.
        QVERIFY(editor.window().open_file(gone));
        std::filesystem::remove(gone);

        recent_menu(editor.window()).actions()[0]->trigger();
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.startsWith(QString::fromStdString(gone.string()) + "\n"));
        QCOMPARE(recent_entries(editor.window()), QStringList({entry_text(1, kept)}));
        // The image was loaded before its file was removed. The failed attempt must not close it.
        QCOMPARE(editor.window().current_file(), std::optional(gone));  // nothing else changed
    }

    // A link loop cannot be looked up at all: the file may well still be there, so it stays
    // listed and the attempt to open it says why it was not read.
    void ARecentFileBehindALinkLoopStaysListedAndIsReportedUnread() {
        EditorWindow editor;
        const std::filesystem::path kept = write_image(editor, "kept.smc");
        const std::filesystem::path looped = write_image(editor, "looped.smc");
        // The order matters: the image opened first becomes entry 1, which is the one chosen
        // below.
        QVERIFY(editor.window().open_file(looped));
        QVERIFY(editor.window().open_file(kept));
        std::filesystem::remove(looped);
        // The target is the bare file name, resolved in the link's own folder, so it leads back to
        // the link. A lookup then fails with ELOOP, which differs from the error for a file that
        // is not there.
        std::filesystem::create_symlink(looped.filename(), looped);  // a link to itself
        // Taken after the file was replaced but before the entry is chosen, so the last comparison
        // shows what the attempt itself did to the list.
        const QStringList listed = recent_entries(editor.window());

        recent_menu(editor.window()).actions()[1]->trigger();
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        const QString text = editor.dialogs.messages[0].text;
        QVERIFY2(text.contains(QString::fromStdString(looped.string())), qPrintable(text));
        // The system's own text for the error is looked up, not written out, so the check does not
        // depend on its wording.
        QVERIFY2(text.contains(std::strerror(ELOOP)), qPrintable(text));
        QCOMPARE(recent_entries(editor.window()), listed);
        QCOMPARE(editor.window().current_file(), std::optional(kept));
    }

    void ClearMenuEmptiesTheList() {
        EditorWindow editor;
        QVERIFY(editor.window().open_file(write_image(editor, "a.smc")));
        QAction* clear = recent_menu(editor.window()).actions().last();
        QCOMPARE(clear->text(), QString("Clear Menu"));
        QVERIFY(clear->isEnabled());
        clear->trigger();
        QCOMPARE(recent_entries(editor.window()), QStringList());
        // The menu is looked up again after the clearing. "Clear Menu" stays as the last item but
        // has nothing left to clear.
        QVERIFY(!recent_menu(editor.window()).actions().last()->isEnabled());
        // The stored list has to be emptied as well, or the next run would offer the old files
        // again.
        QCOMPARE(
            QSettings(QString::fromStdString((editor.folder / "config" / "tessaloon" / "tile-editor.ini").string()),
                      QSettings::IniFormat)
                .value("files/recent")
                .toStringList(),
            QStringList());
    }

    void ADroppedFileOpensAndAnythingElseIsRefused() {
        EditorWindow editor;
        const std::filesystem::path a = write_image(editor, "a.smc");
        const std::filesystem::path b = write_image(editor, "b.smc", 2);
        const QUrl url_a = QUrl::fromLocalFile(QString::fromStdString(a.string()));
        const QUrl url_b = QUrl::fromLocalFile(QString::fromStdString(b.string()));

        // Two files at once are refused as a whole; the window must not pick one of them.
        drop(editor.window(), {url_a, url_b});
        // A web address ends in the right extension but names no local file, so it is refused too.
        drop(editor.window(), {QUrl("https://example.org/a.smc")});
        QCOMPARE(editor.window().current_file(), std::nullopt);

        // The same window now takes a single local file, which shows that the two refusals above
        // were about what was dropped.
        drop(editor.window(), {url_b});
        QCOMPARE(editor.window().current_file(), std::optional(b));
        QCOMPARE(editor.window().windowTitle(), QString("b.smc[*] %1 Tessaloon Tile Editor").arg(kEmDash));
    }

    void TheCommandLineTakesOneImageHelpAndVersion_data() {
        using Action = tessaloon::shell::EditorCommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("image");
        // An empty string in the image column stands for no image.
        QTest::newRow("nothing") << QStringList() << Action::run << QString();
        QTest::newRow("an image") << QStringList({"forest.sfc"}) << Action::run << QString("forest.sfc");
        // After "--" nothing counts as an option, so "--help" is here the name of a file.
        QTest::newRow("a file named like an option")
            << QStringList({"--", "--help"}) << Action::run << QString("--help");
        QTest::newRow("help") << QStringList({"--help"}) << Action::show_help << QString();
        QTest::newRow("short help") << QStringList({"-h"}) << Action::show_help << QString();
        QTest::newRow("version") << QStringList({"--version"}) << Action::show_version << QString();
        QTest::newRow("unknown option") << QStringList({"--frobnicate"}) << Action::wrong_usage << QString();
        QTest::newRow("two images") << QStringList({"a.smc", "b.smc"}) << Action::wrong_usage << QString();
    }

    void TheCommandLineTakesOneImageHelpAndVersion() {
        using Action = tessaloon::shell::EditorCommandLine::Action;
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, image);
        // The program's name goes first, since the parser expects the full argument list and skips
        // that entry.
        const auto line =
            tessaloon::shell::parse_editor_command_line(QStringList({"tessaloon-tile-editor"}) + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.image,
                 image.isEmpty() ? std::nullopt : std::optional(std::filesystem::path(image.toStdString())));
        // The help text is filled in for every row, whatever the action.
        QVERIFY(line.help.contains("[IMAGE]"));
        // The help must not mention this option.
        QVERIFY(!line.help.contains("report-view-geometry"));
        // Only wrong usage is required to come with an error text. For the other actions the text
        // is not checked.
        if (action == Action::wrong_usage) QVERIFY(!line.error.isEmpty());
    }
};

// Creates the application and runs the tests. The moc output follows because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(FileHandlingTest)
#include "file_handling_test.moc"
