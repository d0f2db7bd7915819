// File → Link Art Folder…: the image exported to a folder, each file saved there by another
// program imported alone as one undoable action once it has settled, a refused one listed
// without a box, the editor's edits written back and not taken for another program's, and the
// link kept per image until Unlink.
#include <QAction>
#include <QMenuBar>
#include <QTest>

#include "exchange/png_picture.hpp"
#include "shell/menu_bar.hpp"
#include "shell/settings.hpp"
#include "shell/stored_path.hpp"
#include "shell_fixture.hpp"
#include "support/synthetic_rom.hpp"
#include "support/whole_file.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace fs = std::filesystem;

namespace {

constexpr int kNoticed = 5000;
// Longer than the quiet time and a write-back together, with room to spare.
constexpr int kSettled = 2500;
constexpr tessaloon::exchange::PictureSize kSheetSize{256, 224};

// How another program saves: a new file renamed over the old one.
void save_by_rename(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const fs::path written = file.parent_path() / ".other-program.tmp";
    if (!tessaloon::testing::write_file_bytes(written, bytes)) qFatal("could not write");
    fs::rename(written, file);
}

// The sheet with the index of pixel `pixel` moved on by `step`, with the file's own colours,
// so that it reads by index and changes one tile.
std::vector<std::uint8_t> sheet_with_pixel_changed(const fs::path& sheet, int pixel, int step = 1) {
    const auto decoded = tessaloon::exchange::decode_png(tessaloon::testing::file_bytes(sheet), kSheetSize);
    if (!decoded || !decoded->indexed) qFatal("the sheet is not the indexed sheet the export writes");
    std::vector<std::uint8_t> indices = decoded->indices;
    indices[std::size_t(pixel)] = static_cast<std::uint8_t>((indices[std::size_t(pixel)] + step) % 16);
    std::array<tessaloon::workspace::DisplayColour, 16> palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* rgba = decoded->palette.data() + 4 * i;
        palette[i] = tessaloon::workspace::DisplayColour{std::uint32_t(rgba[0]) << 16 | rgba[1] << 8 | rgba[2]};
    }
    return tessaloon::exchange::encode_indexed_png(kSheetSize, indices, palette);
}

QString undo_text(EditorWindow& editor) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).text();
}

class LinkedEditor {
public:
    LinkedEditor() {
        editor.open_synthetic_image();
        editor.dialogs.art_folders.push_back(folder);
        editor.window().run_command(CommandId::link_art_folder);
        if (!fs::exists(folder / "manifest.json")) qFatal("the art folder was not written");
    }

    fs::path file(const char* name) const { return folder / "tileset-00" / name; }
    std::vector<std::uint8_t> tile_bytes(int tile) {
        const auto graphics = editor.state().workspace.tilesets[0].graphics;
        return {graphics.begin() + tile * 32, graphics.begin() + tile * 32 + 32};
    }

    EditorWindow editor;
    fs::path folder = editor.folder / "art";
};

}  // namespace

class ArtFolderLinkTest : public QObject {
    Q_OBJECT

private slots:
    void ASheetSavedElsewhereIsImportedOnceItSettlesAsOneActionThatUndoTakesBack() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        QVERIFY(editor.window().status_line().report_text().startsWith("Linked "));
        const std::vector<std::uint8_t> tile_before = linked.tile_bytes(0);
        const fs::path sheet = linked.file("tiles.png");

        // Two saves in quick succession are one change: only the second is imported.
        save_by_rename(sheet, sheet_with_pixel_changed(sheet, 0, 3));
        QTest::qWait(50);
        QVERIFY(tessaloon::testing::write_file_bytes(sheet, sheet_with_pixel_changed(sheet, 1, 2)));
        QTRY_COMPARE_WITH_TIMEOUT(undo_text(editor), QString("&Undo Import tileset-00/tiles.png"), kNoticed);
        QCOMPARE(editor.state().undo_history.size(), 1);
        QCOMPARE(editor.window().status_line().report_text(),
                 QString("Imported tileset-00/tiles.png: read by index, 1 tile changed"));
        QVERIFY(linked.tile_bytes(0) != tile_before);
        QVERIFY(editor.window().isWindowModified());

        // The import is written back to the folder, and that write is not imported again.
        QTest::qWait(kSettled);
        QCOMPARE(editor.state().undo_history.size(), 1);
        QCOMPARE(editor.window().status_line().report_text(),
                 QString("Imported tileset-00/tiles.png: read by index, 1 tile changed"));

        editor.window().run_command(CommandId::undo);
        QCOMPARE(linked.tile_bytes(0), tile_before);
        QVERIFY(editor.dialogs.messages.empty());

        // The watch goes on with the file that replaced the first.
        save_by_rename(sheet, sheet_with_pixel_changed(sheet, 2, 1));
        QTRY_COMPARE_WITH_TIMEOUT(undo_text(editor), QString("&Undo Import tileset-00/tiles.png"), kNoticed);
    }

    void ARefusedSheetChangesNothingAndIsListedWithoutABox() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        const std::vector<std::uint8_t> image(editor.state().image.bytes().begin(), editor.state().image.bytes().end());
        const std::vector<std::uint8_t> graphics(editor.state().workspace.tilesets[0].graphics.begin(),
                                                 editor.state().workspace.tilesets[0].graphics.end());

        save_by_rename(linked.file("tiles.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
        const QString refusal = "tileset-00/tiles.png: is not a readable PNG file";
        QTRY_VERIFY_WITH_TIMEOUT(editor.window().status_line().report_text().startsWith(refusal), kNoticed);
        const QStringList listed = editor.window().import_messages().texts();
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].contains(refusal));
        QVERIFY(!editor.window().import_messages().isVisible());
        editor.window().run_command(CommandId::import_messages);
        QVERIFY(editor.window().import_messages().isVisible());
        QVERIFY(!editor.window().import_messages().isModal());

        QVERIFY(editor.dialogs.messages.empty());
        QVERIFY(editor.dialogs.questions.empty());
        QVERIFY(editor.state().undo_history.empty());
        QVERIFY(!editor.window().isWindowModified());
        QVERIFY(std::ranges::equal(editor.state().image.bytes(), image));
        QVERIFY(std::ranges::equal(editor.state().workspace.tilesets[0].graphics, graphics));
        // Nothing changed, so the bad file is left for the artist to mend.
        QTest::qWait(kSettled);
        QCOMPARE(tessaloon::testing::file_bytes(linked.file("tiles.png")).size(), std::size_t{9});
    }

    void AnEditInTheEditorIsWrittenBackToItsTilesetAloneAndNotImportedAgain() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        const fs::path sheet = linked.file("tiles.png");
        const std::vector<std::uint8_t> sheet_before = tessaloon::testing::file_bytes(sheet);
        const fs::path other = linked.folder / "tileset-05" / "tiles.png";
        const auto other_time = fs::last_write_time(other);

        editor.paint_a_pixel();
        QTRY_VERIFY_WITH_TIMEOUT(tessaloon::testing::file_bytes(sheet) != sheet_before, kNoticed);
        QTest::qWait(kSettled);
        QCOMPARE(editor.state().undo_history.size(), 1);
        QCOMPARE(undo_text(editor), QString("&Undo Paint"));
        QVERIFY(!editor.window().status_line().report_text().startsWith("Imported"));
        QCOMPARE(fs::last_write_time(other), other_time);

        // Undone, the file is written back as it was.
        editor.window().run_command(CommandId::undo);
        QTRY_VERIFY_WITH_TIMEOUT(tessaloon::testing::file_bytes(sheet) == sheet_before, kNoticed);
        QTest::qWait(kSettled);
        QCOMPARE(editor.state().undo_history.redo_size(), 1);
        QVERIFY(editor.state().undo_history.empty());
    }

    // The edit waits up to a second to be written back; a sheet saved outside meanwhile is
    // imported, not written over, and the edit goes out after it.
    void ASheetSavedOutsideWhileAnEditWaitsIsImportedRatherThanWrittenOver() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        const fs::path sheet = linked.file("tiles.png");
        const auto tile = [&] {
            return editor.state().workspace.tilesets[0].tile(tessaloon::workspace::TileNumber{0});
        };
        const int artists = (tessaloon::workspace::read_pixel(tile(), {0, 1}) + 1) % 16;

        editor.paint_a_pixel();
        QTest::qWait(tessaloon::shell::kWriteBackMilliseconds * 7 / 10);
        save_by_rename(sheet, sheet_with_pixel_changed(sheet, 1));
        QTRY_COMPARE_WITH_TIMEOUT(undo_text(editor), QString("&Undo Import tileset-00/tiles.png"), kNoticed);
        QCOMPARE(editor.state().undo_history.size(), 2);
        QCOMPARE(tessaloon::workspace::read_pixel(tile(), {0, 1}), artists);
    }

    void TheLinkIsKeptPerImageAndUnlinkStopsIt() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        const fs::path image = *editor.window().current_file();
        const auto kept_link = [&] {
            return tessaloon::shell::Settings().art_folder_link(tessaloon::shell::stored_path(image));
        };
        QVERIFY(kept_link());
        QCOMPARE(kept_link()->folder, linked.folder);
        QVERIFY(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::unlink_art_folder).isEnabled());

        // Another image ends the link; a sheet saved meanwhile is imported when the image comes back.
        const fs::path second = editor.folder / "second.smc";
        QVERIFY(tessaloon::testing::build_synthetic_rom({.seed = 5}).write_to(second));
        QVERIFY(editor.window().open_file(second));
        QVERIFY(!editor.window().art_folder_link().folder());
        const fs::path sheet = linked.file("tiles.png");
        save_by_rename(sheet, sheet_with_pixel_changed(sheet, 0));
        QTest::qWait(kSettled);
        QVERIFY(editor.state().undo_history.empty());

        QVERIFY(editor.window().open_file(image));
        QCOMPARE(editor.window().art_folder_link().folder(), std::optional<fs::path>(linked.folder));
        QCOMPARE(undo_text(editor), QString("&Undo Import tileset-00/tiles.png"));
        save_by_rename(linked.file("arrangements.json"), {'{', '}'});
        QTRY_VERIFY_WITH_TIMEOUT(
            editor.window().status_line().report_text().startsWith("tileset-00/arrangements.json: "), kNoticed);

        editor.window().run_command(CommandId::unlink_art_folder);
        QVERIFY(!editor.window().art_folder_link().folder());
        QVERIFY(!tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::unlink_art_folder).isEnabled());
        QVERIFY(!kept_link());
        const int actions = editor.state().undo_history.size();
        save_by_rename(sheet, sheet_with_pixel_changed(sheet, 5));
        QTest::qWait(kSettled);
        QCOMPARE(editor.state().undo_history.size(), actions);

        // Opened again, an unlinked image has no folder.
        QVERIFY(editor.window().open_file(second));
        QVERIFY(editor.window().open_file(image));
        QVERIFY(!editor.window().art_folder_link().folder());
    }

    void PreferencesCountTheLinkedImagesAndCanUnlinkThemAll() {
        LinkedEditor linked;
        EditorWindow& editor = linked.editor;
        editor.dialogs.preference_edits.push_back(
            [](tessaloon::shell::PreferenceValues& values) { values.unlink_art_folders = true; });
        editor.window().run_command(CommandId::preferences);
        QCOMPARE(editor.dialogs.preferences_shown.back().linked_images, 1);
        QVERIFY(!editor.window().art_folder_link().folder());
        QVERIFY(tessaloon::shell::Settings().images_with_art_folder_links().isEmpty());
        QVERIFY(!tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::unlink_art_folder).isEnabled());

        editor.window().run_command(CommandId::preferences);
        QCOMPARE(editor.dialogs.preferences_shown.back().linked_images, 0);
    }
};

QTEST_MAIN(ArtFolderLinkTest)
#include "art_folder_link_test.moc"
