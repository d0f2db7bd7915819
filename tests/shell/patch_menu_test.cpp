// File → Export Patch… and Open with Patch…: a patch of the image as the next save would
// write it, against an original the settings remember, and an original opened with a patch
// applied, which stays in memory until it is saved.
#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "patch/either_format.hpp"
#include "shell/menu_bar.hpp"
#include "shell/settings.hpp"
#include "shell_fixture.hpp"
#include "support/generated_bytes.hpp"
#include "support/whole_file.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::file_bytes;
using tessaloon::testing::write_file_bytes;
namespace patch = tessaloon::patch;
namespace workspace = tessaloon::workspace;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Returns a copy, so a snapshot taken before a command stays as it was while the command works on
// the state.
Bytes image_bytes(const workspace::EditorState& state) {
    return {state.image.bytes().begin(), state.image.bytes().end()};
}

// Makes one real, undoable edit in the current tile. It also changes the selected colour, which
// stays changed afterwards.
void paint_a_pixel(EditorWindow& editor) {
    auto& state = editor.state();
    const auto& tile = state.workspace.tileset(state.selection.tileset).tile(state.selection.tile);
    // Picks a colour other than the one already there, wrapping within 0 to 15: a pixel of 4 is
    // painted 5, one of 15 is painted 0. Painting the same colour would change nothing.
    state.selection.colour = (1 + workspace::read_pixel(tile, {0, 0})) % 16;
    QVERIFY(workspace::paint_pixel(state, state.selection.tile, {0, 0}));
}

// The files in the test's folder, to show that nothing was written beside them.
std::vector<std::filesystem::path> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "config") names.push_back(entry.path().filename());  // the settings' own
    }
    // A directory iterator promises no order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The file a save of `original` with one tile of tileset 4 repainted writes.
Bytes saved_after_an_edit(const std::filesystem::path& original, const std::filesystem::path& saved) {
    // A separate state, so the window under test and its image are not touched. If opening or
    // saving fails, the result is empty, which a caller can check for.
    auto state = std::make_unique<workspace::EditorState>();
    if (workspace::open_rom_image(*state, original).outcome != workspace::OpenOutcome::loaded) return {};
    auto& tileset = state->workspace.tileset(workspace::TilesetNumber{4});
    // Flips two bits in every third of the first 512 bytes, 171 bytes in all. Exclusive or with a
    // value other than zero changes a byte whatever it held, so the edit is never without effect.
    for (std::size_t i = 0; i < 512; i += 3) tileset.graphics[i] ^= 0x18;
    // The bytes were changed directly and not through an edit operation, so the flag has to be set
    // by hand.
    tileset.graphics_modified = true;
    if (workspace::save_rom_image(*state, saved).outcome != workspace::SaveOutcome::saved) return {};
    return file_bytes(saved);
}

// A BPS patch from `original` to the file a save of it with an edit writes.
std::filesystem::path write_patch_of_an_edit(EditorWindow& editor, const std::filesystem::path& original) {
    const Bytes saved = saved_after_an_edit(original, editor.folder / "patched.smc");
    // The saved image is needed only in memory. Removing the file leaves the patch as the one new
    // file in the folder.
    std::filesystem::remove(editor.folder / "patched.smc");
    // The name is fixed, so a second call in the same folder replaces the first patch.
    const std::filesystem::path patch_path = editor.folder / "hack.bps";
    write_file_bytes(patch_path, patch::make_patch(patch::PatchFormat::bps, file_bytes(original), saved).value());
    return patch_path;
}

// Different seeds stand for different images here, so that a patch made for one does not fit
// another.
std::filesystem::path write_image(EditorWindow& editor, const char* name, std::uint32_t seed) {
    const std::filesystem::path path = editor.folder / name;
    // qFatal stops the program. QVERIFY is no option in a function with a result, because on
    // failure it returns without a value.
    if (!tessaloon::testing::build_synthetic_rom({.seed = seed}).write_to(path)) qFatal("could not write %s", name);
    return path;
}

// Makes a new Settings object for each call, so the tests see what was stored and not a value kept
// from earlier.
std::optional<std::filesystem::path> remembered_original() { return tessaloon::shell::Settings().patch_original(); }

void remember_original(const std::filesystem::path& original) {
    tessaloon::shell::Settings settings;
    settings.set_patch_original(original);
    // Synced at once, so that the value is stored before the window comes to read it.
    settings.sync();
}

}  // namespace

// Lets Qt Test carry the optional answers in its data columns. The macro has to stand at global
// scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(std::optional<int>)

class PatchMenuTest : public QObject {
    Q_OBJECT

private slots:
    void ExportWritesAPatchFromTheOriginalToTheImageAsItWouldBeSaved() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const std::filesystem::path original = editor.folder / "synthetic.smc";
        paint_a_pixel(editor);
        const Bytes before = image_bytes(editor.state());

        // Nothing is remembered yet, so this first export has to ask for the original and takes it
        // from the queue.
        editor.dialogs.originals.push_back(original);
        editor.dialogs.patches_to_save.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::export_patch);

        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString("Patch Exported"));
        QVERIFY(editor.dialogs.messages[0].text.startsWith("Wrote a "));
        // An export is not a save: the image in memory stays as it was, and the edit still counts
        // as unsaved.
        QVERIFY(image_bytes(editor.state()) == before);
        QVERIFY(editor.state().unsaved_changes);
        // The path is stored in absolute form, so it stays valid if the program is later started
        // from another folder.
        QCOMPARE(tessaloon::shell::Settings().patch_original(), std::filesystem::absolute(original));

        // The original is remembered: the next export names it and asks where the patch goes.
        editor.dialogs.answers.push_back(0);
        editor.dialogs.patches_to_save.push_back(editor.folder / "hack.ips");
        editor.window().run_command(CommandId::export_patch);
        // Still 1, from the first export: the second one did not open the dialog for the original
        // again.
        QCOMPARE(editor.dialogs.original_dialogs, 1);

        // A real save of the same state gives the bytes to compare with. Both patches, applied to
        // the original, must lead to exactly this file.
        editor.dialogs.files_to_save.push_back(editor.folder / "saved.smc");
        editor.window().run_command(CommandId::save);
        const Bytes saved = file_bytes(editor.folder / "saved.smc");
        for (const char* name : {"hack.bps", "hack.ips"}) {
            const Bytes patch_bytes = file_bytes(editor.folder / name);
            // The format follows from the name the user chose, and the content must agree with it:
            // a file named .ips must not hold a BPS patch.
            QCOMPARE(patch::format_of(patch_bytes), patch::format_for_file_name(name));
            const patch::PatchedImage patched = patch::apply_patch(file_bytes(original), patch_bytes);
            QVERIFY2(patched.has_value(), name);
            QVERIFY2(patched.value() == saved, name);
        }
    }

    // Gone, or behind a link loop that cannot be looked up at all.
    void ExportAsksAgainWhenTheRememberedOriginalCannotBeFound_data() {
        QTest::addColumn<bool>("looped");
        QTest::newRow("gone") << false;
        QTest::newRow("link_loop") << true;
    }

    void ExportAsksAgainWhenTheRememberedOriginalCannotBeFound() {
        QFETCH(bool, looped);
        EditorWindow editor;
        editor.open_synthetic_image();
        const std::filesystem::path gone = editor.folder / "gone.smc";
        // The target is relative and equals the link's own name, so the link leads back to itself.
        if (looped) std::filesystem::create_symlink(gone.filename(), gone);
        tessaloon::shell::Settings().set_patch_original(gone);

        // Queued although the export should not get this far. If it went on after the cancelled
        // dialog, it would find this name and write the file that is checked for below.
        editor.dialogs.patches_to_save.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::export_patch);  // the original's dialog is cancelled
        QCOMPARE(editor.dialogs.original_dialogs, 1);
        // The dialog starts at the remembered path even though nothing can be found there, which
        // brings the user to the place where the file used to be.
        QCOMPARE(editor.dialogs.original_dialog_starts.back(), std::optional(gone));
        QVERIFY(!std::filesystem::exists(editor.folder / "hack.bps"));
        QVERIFY(editor.dialogs.messages.empty());
    }

    void ExportIsRefusedWhileTheEditsDoNotFitASave() {
        EditorWindow editor;
        editor.open_synthetic_image();
        for (int t = 0; t < workspace::kTilesetCount; ++t) {
            auto& tileset = editor.state().workspace.tileset(workspace::TilesetNumber{t});
            // Noise hardly compresses, so with all tilesets filled the graphics need more room
            // than a save has. The tileset number is the seed, which gives each one different
            // noise.
            const Bytes noise = tessaloon::testing::noise_bytes(tileset.graphics.size(), std::uint32_t(t));
            std::copy(noise.begin(), noise.end(), tileset.graphics.begin());
            tileset.graphics_modified = true;
        }
        const auto entries = folder_entries(editor.folder.path());
        editor.window().run_command(CommandId::export_patch);

        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.contains("do not fit a save"));
        // The refusal comes before the first dialog, so the user does not pick files for an export
        // that cannot happen.
        QCOMPARE(editor.dialogs.original_dialogs, 0);
        QVERIFY(folder_entries(editor.folder.path()) == entries);
    }

    void OpenWithPatchOpensThePatchedImageWithoutWritingAFile_data() {
        QTest::addColumn<bool>("patch_without_header");
        QTest::newRow("a patch of the headered image") << false;
        QTest::newRow("a patch of the image without its header") << true;
    }

    void OpenWithPatchOpensThePatchedImageWithoutWritingAFile() {
        QFETCH(bool, patch_without_header);
        EditorWindow editor;
        const std::filesystem::path original = editor.folder / "original.smc";
        QVERIFY(tessaloon::testing::build_synthetic_rom({.seed = 5}).write_to(original));
        const Bytes saved = saved_after_an_edit(original, editor.folder / "saved.smc");
        QVERIFY(!saved.empty());
        // The expected bytes are kept in memory. With the file gone, the listing taken below
        // describes the folder just before the command.
        std::filesystem::remove(editor.folder / "saved.smc");
        // The header is the first 0x200 bytes, or 512. Cutting it from both sides makes a patch
        // whose offsets count from the start of the image proper.
        const std::size_t header = patch_without_header ? 0x200 : 0;
        const Bytes original_bytes = file_bytes(original);
        const auto made =
            patch::make_patch(patch::PatchFormat::bps, Bytes(original_bytes.begin() + header, original_bytes.end()),
                              Bytes(saved.begin() + header, saved.end()));
        write_file_bytes(editor.folder / "hack.bps", made.value());
        const auto entries = folder_entries(editor.folder.path());

        editor.dialogs.originals.push_back(original);
        editor.dialogs.patches_to_open.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::open_with_patch);

        // Shows the text of an unexpected message on failure. The inner check is needed because
        // the description may be worked out even when the test passes, and then there is no first
        // message to read.
        QVERIFY2(editor.dialogs.messages.empty(),
                 qPrintable(editor.dialogs.messages.empty() ? QString() : editor.dialogs.messages[0].text));
        // Holds for both rows: with a patch made without the header, the opened image still has
        // the header in front, exactly as in the saved file.
        QVERIFY(image_bytes(editor.state()) == saved);
        QVERIFY(editor.state().unsaved_changes);
        QVERIFY(folder_entries(editor.folder.path()) == entries);
        QVERIFY(file_bytes(original) == original_bytes);
        // Opening with a patch also remembers the original, so a later export can offer it.
        QCOMPARE(tessaloon::shell::Settings().patch_original(), std::filesystem::absolute(original));
    }

    void OpenWithPatchLeavesTheImageWithoutAFileSoSaveToIsOff() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // The same action is looked at throughout, so the checks follow its state as the window
        // switches it off and on.
        QAction& save_to = tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::save_to_current_file);
        QVERIFY(save_to.isEnabled());
        const std::filesystem::path original = editor.folder / "synthetic.smc";
        const Bytes saved = saved_after_an_edit(original, editor.folder / "saved.smc");
        write_file_bytes(editor.folder / "hack.bps",
                         patch::make_patch(patch::PatchFormat::bps, file_bytes(original), saved).value());
        const Bytes original_bytes = file_bytes(original);

        editor.dialogs.originals.push_back(original);
        editor.dialogs.patches_to_open.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::open_with_patch);
        QVERIFY(image_bytes(editor.state()) == saved);
        QVERIFY(!save_to.isEnabled());
        // With no current file there is nothing a plain save could overwrite, above all not the
        // original the patch was applied to.
        QVERIFY(!editor.window().current_file().has_value());

        // Save to does nothing now; only Save... names a file, and then Save to writes there.
        editor.window().run_command(CommandId::save_to_current_file);
        // run_command gets past the disabled menu item, so the command itself must also refrain
        // from writing.
        QVERIFY(file_bytes(original) == original_bytes);
        editor.dialogs.files_to_save.push_back(editor.folder / "hack.smc");
        editor.window().run_command(CommandId::save);
        QVERIFY(save_to.isEnabled());
        QVERIFY(file_bytes(editor.folder / "hack.smc") == saved);
        QVERIFY(file_bytes(original) == original_bytes);
    }

    void OpenWithPatchRefusesAPatchMadeForAnotherImage() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const Bytes before = image_bytes(editor.state());
        const std::filesystem::path other = editor.folder / "other.smc";
        // A different seed from the open image's, so the patch built below has another source. A
        // BPS patch carries a checksum of its source, which is how a mismatch can be noticed.
        QVERIFY(tessaloon::testing::build_synthetic_rom({.seed = 6}).write_to(other));
        const Bytes saved = saved_after_an_edit(other, editor.folder / "saved.smc");
        write_file_bytes(editor.folder / "hack.bps",
                         patch::make_patch(patch::PatchFormat::bps, file_bytes(other), saved).value());

        editor.dialogs.originals.push_back(editor.folder / "synthetic.smc");
        editor.dialogs.patches_to_open.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::open_with_patch);

        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.contains("not the image the patch was made for"));
        // The refusal must leave the open image alone, and must not mark it as unsaved either.
        QVERIFY(image_bytes(editor.state()) == before);
        QVERIFY(!editor.state().unsaved_changes);
    }

    void OpenWithPatchNamesBothFilesInTheTitleAndMarksOnlyEdits() {
        EditorWindow editor;
        const std::filesystem::path original = write_image(editor, "cave.smc", 3);
        editor.dialogs.originals.push_back(original);
        editor.dialogs.patches_to_open.push_back(write_patch_of_an_edit(editor, original));
        editor.window().run_command(CommandId::open_with_patch);
        // windowTitle returns the text with Qt's [*] placeholder still in it; on screen it gives
        // way to the mark for a modified window. It is therefore part of the expected text whether
        // or not the mark is shown.
        QCOMPARE(editor.window().windowTitle(),
                 QString::fromUtf8("cave.smc + hack.bps (not saved)[*] \u2014 Tessaloon Tile Editor"));
        // The state already counts as unsaved here, but the mark stands for edits made by the
        // user, and there are none yet.
        QVERIFY(!editor.window().isWindowModified());

        paint_a_pixel(editor);
        // The pixel was painted directly in the state, so the window updates its mark only when
        // told to refresh.
        editor.window().refresh_views();
        QVERIFY(editor.window().isWindowModified());

        // It is unsaved from the start, so closing asks even without the mark.
        editor.window().run_command(CommandId::undo);
        // The undo took back the only edit, so the question that follows can come only from the
        // image never having been saved. The fixture gives no consent to close, and the window
        // stays open.
        editor.window().run_command(CommandId::exit);
        QCOMPARE(editor.dialogs.close_questions, 1);
        QVERIFY(editor.window().isVisible());

        editor.dialogs.files_to_save.push_back(editor.folder / "cave hack.smc");
        editor.window().run_command(CommandId::save);
        QCOMPARE(editor.window().windowTitle(), QString::fromUtf8("cave hack.smc[*] \u2014 Tessaloon Tile Editor"));
        // Saving gives the image a file of its own, so the title drops the patch and the note that
        // it is not saved.
        QVERIFY(!editor.window().isWindowModified());
    }

    void ExportNamesTheRememberedOriginalAndOffersToChangeIt_data() {
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<QString>("made_against");  // empty: no patch made
        QTest::newRow("export against it") << std::optional<int>(0) << "remembered.smc";
        QTest::newRow("change the original") << std::optional<int>(1) << "other.smc";
        // An optional without a value stands for cancelling; 0 and 1 are the positions of the
        // answers offered.
        QTest::newRow("cancel") << std::optional<int>() << QString();
    }

    void ExportNamesTheRememberedOriginalAndOffersToChangeIt() {
        QFETCH(std::optional<int>, answer);
        QFETCH(QString, made_against);
        EditorWindow editor;
        const std::filesystem::path remembered = write_image(editor, "remembered.smc", 1);
        const std::filesystem::path other = write_image(editor, "other.smc", 6);
        remember_original(remembered);
        editor.open_synthetic_image();
        paint_a_pixel(editor);

        // The queues are filled alike for the three rows. How far the export gets depends on the
        // answer, and the counts below show which dialogs were really opened.
        editor.dialogs.answers.push_back(answer);
        editor.dialogs.originals.push_back(other);
        editor.dialogs.patches_to_save.push_back(editor.folder / "hack.bps");
        editor.window().run_command(CommandId::export_patch);

        QCOMPARE(editor.dialogs.questions.size(), std::size_t{1});
        QVERIFY(editor.dialogs.questions[0].text.contains(QString::fromStdString(remembered.string())));
        QCOMPARE(editor.dialogs.questions[0].answers,
                 QStringList({QString::fromUtf8("Export\u2026"), QString::fromUtf8("Change Original\u2026")}));
        // Answer 1 is the second button, Change Original…; only that one leads to the dialog for
        // the original, which then starts at the remembered file.
        const bool changed = answer == 1;
        QCOMPARE(editor.dialogs.original_dialogs, changed ? 1 : 0);
        if (changed) QCOMPARE(editor.dialogs.original_dialog_starts[0], std::optional(remembered));
        // Changing the original also replaces the remembered one; exporting against it or
        // cancelling leaves it alone.
        QCOMPARE(remembered_original(), std::optional(changed ? other : remembered));
        if (made_against.isEmpty()) {
            QVERIFY(!std::filesystem::exists(editor.folder / "hack.bps"));
            return;
        }
        // Tells which original was used: the two images differ, and a BPS patch applies only to
        // the source it was made from.
        const patch::PatchedImage patched = patch::apply_patch(file_bytes(editor.folder / made_against.toStdString()),
                                                               file_bytes(editor.folder / "hack.bps"));
        QVERIFY(patched.has_value());
    }

    void OpenWithPatchAsksBeforeReplacingTheRememberedOriginal_data() {
        QTest::addColumn<QString>("remembered");  // empty: none
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("remembered_after");
        QTest::newRow("none remembered") << QString() << std::optional<int>() << false << "cave.smc";
        QTest::newRow("the same one remembered") << "cave.smc" << std::optional<int>() << false << "cave.smc";
        // No file called gone.smc is ever written, so the remembered path leads nowhere. Replacing
        // it loses nothing, and no question is expected.
        QTest::newRow("one that has gone since") << "gone.smc" << std::optional<int>() << false << "cave.smc";
        QTest::newRow("another one, which the user replaces")
            << "other.smc" << std::optional<int>(0) << true << "cave.smc";
        QTest::newRow("another one, which the user keeps")
            << "other.smc" << std::optional<int>() << true << "other.smc";
    }

    void OpenWithPatchAsksBeforeReplacingTheRememberedOriginal() {
        QFETCH(QString, remembered);
        QFETCH(std::optional<int>, answer);
        QFETCH(bool, asked);
        QFETCH(QString, remembered_after);
        EditorWindow editor;
        const std::filesystem::path original = write_image(editor, "cave.smc", 3);
        write_image(editor, "other.smc", 6);
        if (!remembered.isEmpty()) remember_original(editor.folder / remembered.toStdString());

        // Queued for each row, even where no question should come. An unwanted question is caught
        // by the count and not by a missing answer.
        editor.dialogs.answers.push_back(answer);
        editor.dialogs.originals.push_back(original);
        editor.dialogs.patches_to_open.push_back(write_patch_of_an_edit(editor, original));
        editor.window().run_command(CommandId::open_with_patch);

        QVERIFY(editor.window().image_open());
        QCOMPARE(editor.dialogs.questions.size(), std::size_t(asked ? 1 : 0));
        // The cancel button names the remembered file, so the user can see what declining means.
        // Both rows that ask have other.smc remembered.
        if (asked) QCOMPARE(editor.dialogs.questions[0].cancel, QString("Keep other.smc"));
        // In the last row the patched image is open all the same: declining concerns the
        // remembered original and not the opening.
        QCOMPARE(remembered_original(), std::optional(editor.folder / remembered_after.toStdString()));
    }

    // As `patch apply --headered` does: the patch of the headered image applies behind a blank
    // header, and the patched image keeps the form of the file it came from.
    void OpenWithPatchOffersABlankHeaderToAnImageWithoutOne_data() {
        QTest::addColumn<std::optional<int>>("answer");
        QTest::newRow("the user agrees") << std::optional<int>(0);
        QTest::newRow("the user declines") << std::optional<int>();
    }

    void OpenWithPatchOffersABlankHeaderToAnImageWithoutOne() {
        QFETCH(std::optional<int>, answer);
        EditorWindow editor;
        const std::filesystem::path headered = write_image(editor, "headered.smc", 3);
        Bytes blank_headered = file_bytes(headered);
        // The header is blanked before the patch is made. The editor puts an empty header in front
        // of the dump, and only with the same empty header here does that match the source the
        // patch expects.
        std::fill(blank_headered.begin(), blank_headered.begin() + 0x200, 0);
        write_file_bytes(headered, blank_headered);
        const std::filesystem::path dump = editor.folder / "dump.sfc";
        // The same image without its first 0x200 bytes, so it differs from the headered file in
        // nothing but the header.
        write_file_bytes(dump, Bytes(blank_headered.begin() + 0x200, blank_headered.end()));
        editor.dialogs.patches_to_open.push_back(write_patch_of_an_edit(editor, headered));
        // Worked out with the patch code alone, without the window, to have an independent result
        // for the comparison at the end.
        const patch::PatchedImage expected = patch::apply_patch(blank_headered, file_bytes(editor.folder / "hack.bps"));
        QVERIFY(expected.has_value());

        editor.dialogs.answers.push_back(answer);
        editor.dialogs.originals.push_back(dump);
        editor.window().run_command(CommandId::open_with_patch);

        QCOMPARE(editor.dialogs.questions.size(), std::size_t{1});
        QVERIFY(editor.dialogs.questions[0].text.contains("dump.sfc does not have"));
        if (!answer) {
            // Declining is reported, since the patch cannot be applied to the dump as it stands,
            // and no image is opened.
            QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
            QVERIFY(editor.dialogs.messages[0].text.startsWith("The patch was not applied."));
            QVERIFY(!editor.window().image_open());
            return;
        }
        QVERIFY(editor.dialogs.messages.empty());
        editor.dialogs.files_to_save.push_back(editor.folder / "dump hack.sfc");
        editor.window().run_command(CommandId::save);
        // The header served only to apply the patch. The original had none, so the saved file must
        // equal the patched image from byte 0x200 on.
        QVERIFY(file_bytes(editor.folder / "dump hack.sfc") ==
                Bytes(expected.value().begin() + 0x200, expected.value().end()));
    }

    void TheRealExportDialogOffersBothFormatsAndFollowsTheChosenOne() {
        EditorWindow editor;
        tessaloon::shell::QtDialogs dialogs;
        QStringList filters;
        QString suffix_for_ips;
        // choose_patch_to_save blocks until its dialog closes, so the work on the dialog is queued
        // beforehand and runs from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // Keeps trying for a while, as the dialog may not be the active modal window yet when
            // the timer fires.
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
            auto& dialog = *qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            filters = dialog.nameFilters();
            dialog.selectNameFilter(filters.value(1));
            // Selecting a filter from code does not emit this signal, which Qt sends for a user's
            // choice. It is emitted by hand so that the dialog's handler sets the suffix.
            emit dialog.filterSelected(filters.value(1));
            suffix_for_ips = dialog.defaultSuffix();
            dialog.reject();
        });
        // Returns only after the timer's code has rejected the dialog, hence no path. The filters
        // and the suffix are filled in by then and can be compared below.
        QCOMPARE(dialogs.choose_patch_to_save(&editor.window()), std::nullopt);
        QCOMPARE(filters, QStringList({"BPS patches (*.bps)", "IPS patches (*.ips)"}));
        QCOMPARE(suffix_for_ips, QString("ips"));
    }
};

QTEST_MAIN(PatchMenuTest)
#include "patch_menu_test.moc"
