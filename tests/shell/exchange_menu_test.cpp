// File → Export and File → Import: the submenus, a round trip through each file, and refused
// imports that change nothing and say what is wrong and where.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>

#include "exchange/folder_layout.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/png_picture.hpp"
#include "shell/command_ids.hpp"
#include "shell_fixture.hpp"
#include "support/whole_file.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/edit_operations.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::file_bytes;
using tessaloon::testing::write_file_bytes;

namespace {

// Joins each item's text and its command number into one string, such as "Palette…=51", so that a
// single list comparison checks the labels, the numbers, the order and the count.
QStringList item_texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) texts << action->text() + "=" + action->data().toString();
    return texts;
}

// Searches the first menu of the menu bar only. The text must match with its ampersand, as in
// "&Export". The result is null when no item has that text, and also when the item found opens no
// submenu.
QMenu* file_submenu(EditorWindow& editor, const QString& text) {
    for (QAction* action : editor.window().menuBar()->actions()[0]->menu()->actions()) {
        if (action->text() == text) return action->menu();
    }
    return nullptr;
}

// The colours of the current subpalette, as a PNG palette holds them.
std::array<tessaloon::workspace::DisplayColour, 16> current_subpalette(tessaloon::workspace::EditorState& state) {
    // Asks for the colours of the selection as it stands now, so a caller that wants another
    // subpalette must select it before the call.
    const auto colours = tessaloon::exchange::sheet_colours(state, state.selection.tileset,
                                                            state.selection.palette_entry, state.selection.subpalette);
    std::array<tessaloon::workspace::DisplayColour, 16> palette;
    // The transform writes one entry for each colour it is given and does not look at the size of
    // the array, so the list must hold no more than 16 colours.
    std::ranges::transform(colours->colours, palette.begin(), tessaloon::workspace::to_display);
    return palette;
}

// Everything an import may change.
struct Snapshot {
    // The bytes are copied, not referred to, so a snapshot keeps its contents while the state goes
    // on changing.
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> graphics;
    std::vector<std::uint8_t> arrangements;

    explicit Snapshot(tessaloon::workspace::EditorState& state) {
        image.assign(state.image.bytes().begin(), state.image.bytes().end());
        // Only the selected tileset is recorded. Two snapshots can be compared only if the
        // selection was on the same tileset for both.
        const auto& tileset = state.workspace.tileset(state.selection.tileset);
        graphics.assign(tileset.graphics.begin(), tileset.graphics.end());
        arrangements.assign(tileset.arrangements.begin(), tileset.arrangements.end());
    }
    // Compares the three vectors by length and content, so a single changed byte anywhere in them
    // makes two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a fresh EditorWindow, so no
// image, message or undo record passes from one test to the next. The dialogs are scripted: a test
// queues the file to choose, runs the command and then reads the messages, the status line or the
// state. The run helper stays out of the slots section, where Qt Test would take it for a test.
class ExchangeMenuTest : public QObject {
    Q_OBJECT

private:
    static void run(EditorWindow& editor, CommandId id, const std::filesystem::path& file, int filter = 0) {
        // The answer has to be queued before the command runs, because the command asks for its
        // file while it runs. The filter is a position in the dialog's filter list: for a sheet
        // export, 1 is the layout of 16 tiles across.
        editor.dialogs.exchange_files.push_back({file, filter});
        editor.window().run_command(id);
    }

private slots:
    void FileHoldsAnExportAndAnImportSubmenuForTheThreeFiles() {
        EditorWindow editor;
        const QStringList exports = {QString::fromUtf8("Tile Sheet (PNG)\u2026=50"),
                                     QString::fromUtf8("Palette\u2026=51"),
                                     QString::fromUtf8("Arrangements (JSON)\u2026=52")};
        // There is one import more than there are exports: Picture into Arrangements has no
        // counterpart in the other submenu.
        const QStringList imports = {
            QString::fromUtf8("Tile Sheet (PNG)\u2026=53"), QString::fromUtf8("Palette\u2026=54"),
            QString::fromUtf8("Arrangements (JSON)\u2026=55"), QString::fromUtf8("Picture into Arrangements\u2026=56")};
        // The whole list is compared, so an added item, a separator or a changed order fails here
        // as well as a wrong label.
        QCOMPARE(item_texts(*file_submenu(editor, "&Export")), exports);
        QCOMPARE(item_texts(*file_submenu(editor, "&Import")), imports);
    }

    void EachFileGoesOutAndComesBackWithoutAChange() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        const Snapshot before(state);
        // The filter counts for the export only. Each import runs with filter 0, and two of the
        // palette formats share the extension .pal, so neither the filter nor the extension can
        // tell the import which format it gets.
        const struct {
            CommandId out, in;
            const char* name;
            int filter;
        } files[] = {
            {CommandId::export_tile_sheet, CommandId::import_tile_sheet, "tiles.png", 0},
            {CommandId::export_palette, CommandId::import_palette, "palette.gpl", 0},
            {CommandId::export_palette, CommandId::import_palette, "palette.pal", 1},
            {CommandId::export_palette, CommandId::import_palette, "palette-jasc.pal", 2},
            {CommandId::export_arrangements, CommandId::import_arrangements, "arrangements.json", 0},
        };
        for (const auto& file : files) {
            run(editor, file.out, editor.folder / file.name, file.filter);
            // Checked before the import, so that an export that wrote nothing is reported under
            // the file's name and not as a puzzling import failure.
            QVERIFY2(std::filesystem::exists(editor.folder / file.name), file.name);
            run(editor, file.in, editor.folder / file.name);
        }
        QVERIFY(editor.dialogs.messages.empty());
        QVERIFY(Snapshot(state) == before);
        // Importing what the image already holds must not mark it as changed, even after five
        // imports.
        QVERIFY(!state.unsaved_changes);
        // The round trip alone would also pass if the export ignored the filter and wrote another
        // format, so the written file is examined too.
        QCOMPARE(tessaloon::exchange::recognise_palette_file(file_bytes(editor.folder / "palette-jasc.pal")),
                 tessaloon::exchange::PaletteFormat::jasc);
    }

    void AnImportIsOneUndoableActionThatMarksTheImageUnsaved() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        run(editor, CommandId::export_tile_sheet, editor.folder / "tiles.png");
        auto sheet = tessaloon::exchange::decode_png(file_bytes(editor.folder / "tiles.png"), {256, 224});
        // Pixels are stored row by row and a row is 256 wide, so these 200 lie in the top row and
        // touch the first 25 tiles. The remainder keeps each index within the 16 colours of a
        // subpalette.
        for (std::size_t i = 0; i < 200; ++i) sheet.value().indices[i] = static_cast<std::uint8_t>(i % 16);
        // The edited sheet is written with the current subpalette as its palette, so the test
        // changes pixel indices and not colours.
        write_file_bytes(
            editor.folder / "tiles.png",
            tessaloon::exchange::encode_indexed_png({256, 224}, sheet.value().indices, current_subpalette(state)));
        // Taken after the export and just before the import: it is the state that the undo below
        // must bring back.
        const Snapshot before(state);

        run(editor, CommandId::import_tile_sheet, editor.folder / "tiles.png");
        QVERIFY(editor.dialogs.messages.empty());
        // Only the start is compared, because the rest of the report depends on what the fixture's
        // tiles held before.
        QVERIFY(editor.window().status_line().report_text().startsWith("Imported tiles.png: read by index, "));
        QVERIFY(!(Snapshot(state) == before));
        QVERIFY(state.unsaved_changes);
        QVERIFY(state.workspace.tileset(state.selection.tileset).graphics_modified);
        // The import may alter up to 25 tiles, yet it must leave one record, so that the single
        // undo below takes all of it back.
        QCOMPARE(state.undo_history.size(), 1);
        editor.window().run_command(CommandId::undo);
        QVERIFY(Snapshot(state) == before);
    }

    void ARefusedImportChangesNothingAndSaysWhatIsWrongAndWhere() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        // A well-formed palette file with too few colours: 40 where 6 subpalettes of 16 need 96.
        // The refusal is therefore about the count, not the format.
        write_file_bytes(editor.folder / "short.gpl",
                         tessaloon::exchange::write_palette_file(tessaloon::exchange::ColourList(40),
                                                                 tessaloon::exchange::PaletteFormat::gimp, "x"));
        // An empty object is valid JSON, so this file gets past the parser and is refused for the
        // list it lacks.
        write_file_bytes(editor.folder / "bad.json", {'{', '}'});
        // The height fits the narrow layout, but 136 pixels make 17 tiles across instead of 16.
        // The index vector has to hold width times height entries, here 60,928.
        write_file_bytes(editor.folder / "wide.png", tessaloon::exchange::encode_indexed_png(
                                                         {136, 448}, std::vector<std::uint8_t>(136 * 448),
                                                         std::array<tessaloon::workspace::DisplayColour, 16>{}));
        const Snapshot before(state);

        run(editor, CommandId::import_palette, editor.folder / "short.gpl");
        run(editor, CommandId::import_arrangements, editor.folder / "bad.json");
        run(editor, CommandId::import_tile_sheet, editor.folder / "wide.png");
        // The messages appear in the order of the three imports above. The count is checked first,
        // since the lines below index into the list.
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{3});
        QCOMPARE(editor.dialogs.messages[0].text,
                 QString("short.gpl: holds 40 colours; a palette entry has 96 (6 subpalettes of 16)"));
        QCOMPARE(editor.dialogs.messages[1].text, QString("bad.json: lacks the list \"arrangements\""));
        // Both sizes offered hold the same 896 tiles of 8 by 8 pixels: 32 across by 28 down, or 16
        // across by 56 down.
        QCOMPARE(editor.dialogs.messages[2].text,
                 QString::fromUtf8("wide.png: is 136 \u00d7 448 pixels; a sheet of 896 tiles is 256 \u00d7 224 pixels "
                                   "(32 tiles across) or 128 \u00d7 448 pixels (16 tiles across)"));
        QVERIFY(Snapshot(state) == before);
        QCOMPARE(state.undo_history.size(), 0);
    }

    void AnExportStartsWithANameInTheFolderOfTheLastExportAndOffersBothLayouts() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        // The expected name is computed from the fixture's first palette entry, the one a freshly
        // opened image is expected to offer.
        const std::string palette = tessaloon::exchange::palette_file_name(
            state.workspace.tileset(state.selection.tileset).catalogue.entries[0]);
        const std::filesystem::path art = editor.folder / "art";
        std::filesystem::create_directory(art);
        // Only this export is given an answer. The three commands after it find none queued and
        // end as cancelled dialogs, but what each dialog was offered is still recorded.
        run(editor, CommandId::export_tile_sheet, art / "narrow.png", 1);
        editor.window().run_command(CommandId::export_palette);
        editor.window().run_command(CommandId::export_arrangements);
        editor.window().run_command(CommandId::import_tile_sheet);

        const auto& dialogs = editor.dialogs.exchange_dialogs;
        QCOMPARE(dialogs.size(), std::size_t{4});
        QCOMPARE(dialogs[0].filters,
                 QStringList({"PNG Tile Sheet, 32 Tiles Across (*.png)", "PNG Tile Sheet, 16 Tiles Across (*.png)"}));
        QCOMPARE(dialogs[0].name, std::string("tileset-00.png"));
        QCOMPARE(dialogs[1].name, palette);
        QCOMPARE(dialogs[2].name, std::string("tileset-00-arrangements.json"));
        QVERIFY(dialogs[3].name.empty());
        // Starts at 1 because the first dialog opened before any export had set the folder.
        for (std::size_t i = 1; i < dialogs.size(); ++i) QVERIFY(dialogs[i].folder == art);
        // Looks the folder up under its key in the settings file, which shows that it is kept
        // there and not just in the window.
        QCOMPARE(QSettings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat)
                     .value("exchange/folder")
                     .toString(),
                 QString::fromStdString(art.string()));
        // Reads back the size of the written picture, which proves that filter 1 really chose the
        // narrow layout.
        const auto narrow = tessaloon::exchange::read_png_size(file_bytes(art / "narrow.png"));
        QVERIFY(narrow.value() == (tessaloon::exchange::PictureSize{128, 448}));
    }

    void ASheetResavedAsRgbIsReadByColourAndAForeignColourIsRefusedWithItsPlace() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        run(editor, CommandId::export_tile_sheet, editor.folder / "tiles.png");
        const auto sheet = tessaloon::exchange::decode_png(file_bytes(editor.folder / "tiles.png"), {256, 224});
        const auto palette = current_subpalette(state);
        std::vector<std::uint32_t> rgb;
        // Replaces each index by its colour, which gives the same picture without a palette, as a
        // paint program might save it.
        for (const std::uint8_t index : sheet.value().indices) rgb.push_back(palette[index].value);
        write_file_bytes(editor.folder / "rgb.png", tessaloon::exchange::encode_rgb_png({256, 224}, rgb));
        // Row 201, column 37, changed only after rgb.png was written. With 8-pixel tiles that is
        // tile row 25 and tile column 4, and 25 * 32 + 4 gives the tile 804 named in the message.
        rgb[201 * 256 + 37] = 0xF8A000;
        write_file_bytes(editor.folder / "foreign.png", tessaloon::exchange::encode_rgb_png({256, 224}, rgb));
        const Snapshot before(state);

        run(editor, CommandId::import_tile_sheet, editor.folder / "rgb.png");
        QVERIFY(editor.dialogs.messages.empty());
        // Zero changed tiles means that each colour was traced back to the index it came from.
        QCOMPARE(editor.window().status_line().report_text(),
                 QString("Imported rgb.png: read by colour, 0 tiles changed"));
        run(editor, CommandId::import_tile_sheet, editor.folder / "foreign.png");
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        // The palette's name and the nearest colour depend on the fixture, so the message is
        // checked by its start and by one phrase further on.
        QVERIFY2(editor.dialogs.messages[0].text.startsWith(
                     "foreign.png: pixel (37, 201) of tile 804 is #F8A000, which subpalette 0 of palette "),
                 qPrintable(editor.dialogs.messages[0].text));
        QVERIFY(editor.dialogs.messages[0].text.contains("does not hold; the nearest colour"));
        QVERIFY(Snapshot(state) == before);
    }

    void AnEmptyArrangementsListSaysHowManyArrangementsWentAway() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Counted before the import, which takes the arrangements away.
        const int count =
            tessaloon::workspace::arrangement_count(editor.state().workspace.tileset(editor.state().selection.tileset));
        // The bytes spell {"arrangements":[]}. A list that is present but empty is accepted,
        // whereas a missing one is refused.
        write_file_bytes(editor.folder / "none.json", {'{', '"', 'a', 'r', 'r', 'a', 'n', 'g', 'e', 'm', 'e', 'n', 't',
                                                       's', '"', ':', '[', ']', '}'});
        run(editor, CommandId::import_arrangements, editor.folder / "none.json");
        QCOMPARE(editor.window().status_line().report_text(),
                 QString::fromUtf8("Imported none.json: %1 arrangements \u2192 0").arg(count));
    }

    // Each kind of file is read up to its own size: a palette one byte past it is refused
    // unread, and an arrangements file of that size is read as one.
    void AnImportFileLargerThanItsKindMayBeIsRefusedUnread() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const Snapshot before(editor.state());
        // 64 * 1024 + 1 is 65,537 bytes, one more than the message below allows.
        write_file_bytes(editor.folder / "large.gpl", std::vector<std::uint8_t>(64 * 1024 + 1, '\n'));
        write_file_bytes(editor.folder / "spaced.json", std::vector<std::uint8_t>(64 * 1024 + 1, ' '));
        run(editor, CommandId::import_palette, editor.folder / "large.gpl");
        run(editor, CommandId::import_arrangements, editor.folder / "spaced.json");
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{2});
        QCOMPARE(editor.dialogs.messages[0].text,
                 QString("large.gpl: is larger than the 65,536 bytes a palette file may have"));
        // A complaint about the JSON, not the size, shows that this file was read and handed to
        // the parser.
        QVERIFY2(editor.dialogs.messages[1].text.startsWith("spaced.json: is not valid JSON"),
                 qPrintable(editor.dialogs.messages[1].text));
        QVERIFY(Snapshot(editor.state()) == before);
    }

    void ACancelledDialogDoesNothing() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // No answer is queued for either command, which the scripted dialogs treat as the user
        // cancelling.
        editor.window().run_command(CommandId::import_tile_sheet);
        editor.window().run_command(CommandId::export_palette);
        QCOMPARE(editor.dialogs.exchange_dialogs.size(), std::size_t{2});
        // One filter for each palette format, the same three positions that the round-trip test
        // uses as 0, 1 and 2.
        QCOMPARE(editor.dialogs.exchange_dialogs[1].filters.size(), 3);
        QVERIFY(editor.dialogs.exchange_dialogs[1].saving);
        QVERIFY(editor.dialogs.messages.empty());
    }
};

// Supplies a main function that creates the application object and runs the slots. The moc output
// is included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ExchangeMenuTest)
#include "exchange_menu_test.moc"
