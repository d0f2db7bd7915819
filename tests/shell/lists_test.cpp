// The three lists: what a user's choice does, what Open does to them, and that the editor's
// own selections raise nothing.
#include <sys/stat.h>

#include <QSignalSpy>
#include <QTest>

#include "shell_fixture.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/selection_operations.hpp"

using tessaloon::testing::EditorWindow;
using tessaloon::testing::RomDamage;
namespace workspace = tessaloon::workspace;

namespace {

// Keeps the list's own order, so a comparison with the result also notices entries in the wrong
// order or left over from the tileset chosen before.
QStringList items_of(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.itemText(i);
    }
    return items;
}

// The texts the palette list must show, taken from the synthetic ROM's own catalogue rather than
// from the editor, so the two sides are independent. An entry with group 2 and index 5 becomes
// "2/5".
QStringList catalogue_texts(const tessaloon::testing::SyntheticRom& rom, int tileset) {
    QStringList texts;
    for (const auto& entry : rom.catalogue_of(workspace::TilesetNumber{tileset})) {
        texts << QString("%1/%2").arg(entry.group).arg(entry.index);
    }
    return texts;
}

// An untouched box gives "", a written one gives its digits, so callers can tell a box that was
// never refreshed from one that holds zero.
QStringList box_texts(EditorWindow& editor) {
    QStringList texts;
    for (int i = 0; i < 16; ++i) {
        texts << editor.window().views().property_grid().box(i).text();
    }
    return texts;
}

}  // namespace

class ListsTest : public QObject {
    Q_OBJECT

private slots:
    void ChoosingATilesetBeforeAnyImageLeavesThePaletteListEmptyAndThePaletteBlack() {
        EditorWindow editor;
        editor.window().lists().tileset_list().setCurrentIndex(9);
        QCOMPARE(editor.state().selection.tileset.value, 9);
        QCOMPARE(editor.window().lists().palette_list().count(), 0);
        for (const auto colour : editor.state().working_palette.colours) {
            QCOMPARE(colour.value, 0u);
        }
        // The boxes start out as empty texts (see ACancelledOpenChangesNothing), so "00" shows
        // that choosing a tileset rewrote them even with no image open.
        QCOMPARE(box_texts(editor), QStringList(16, "00"));
    }

    void ChoosingATilesetFillsItsPalettesSelectingTheFirstWithoutASecondNotification() {
        EditorWindow editor;
        const auto rom = editor.open_synthetic_image();
        auto& lists = editor.window().lists();
        // Moves off entry 0 first; otherwise the zeros checked after the tileset change could
        // simply be the starting values.
        lists.palette_list().setCurrentIndex(1);
        QCOMPARE(editor.state().selection.palette_entry, 1);

        // Attached only after the move to entry 1, which would be counted too. The refill takes
        // the list from 1 back to 0, yet the count must stay 0: the window updates the selection
        // itself and keeps the list quiet meanwhile.
        QSignalSpy palette_changes(&lists.palette_list(), &QComboBox::currentIndexChanged);
        lists.tileset_list().setCurrentIndex(8);
        QCOMPARE(editor.state().selection.tileset.value, 8);
        QCOMPARE(items_of(lists.palette_list()), catalogue_texts(rom, 8));
        QCOMPARE(lists.palette_list().currentIndex(), 0);
        QCOMPARE(editor.state().selection.palette_entry, 0);
        QCOMPARE(palette_changes.count(), 0);
    }

    void ChoosingASubpaletteSelectsItAndRedrawsWithIt() {
        EditorWindow editor;
        // The marks are painted over the sheet, so with them on the shown pixels would differ from
        // the plain render.
        editor.hide_marks();
        editor.open_synthetic_image();
        editor.window().lists().subpalette_list().setCurrentIndex(3);
        QCOMPARE(editor.state().selection.subpalette, 3);
        tessaloon::views::TileSheetBuffer expected;
        tessaloon::views::render_tile_sheet(editor.state(), expected);
        const auto shown = tessaloon::testing::shown_pixels(editor.view("tiles"));
        QVERIFY(std::equal(shown.begin(), shown.end(), expected.pixels.begin()));
    }

    void OpeningKeepsTheTilesetAndTheOtherSelectionsAndListsTheTilesetsPalettes() {
        EditorWindow editor;
        auto& lists = editor.window().lists();
        auto& state = editor.state();
        lists.tileset_list().setCurrentIndex(5);
        lists.subpalette_list().setCurrentIndex(2);
        // Written straight into the state, so no list or view hears of it. Open has to keep these
        // values and bring the views into line with them.
        state.selection.tile = workspace::TileNumber{77};
        state.selection.colour = 6;

        const auto rom = editor.open_synthetic_image();
        QCOMPARE(lists.tileset_list().currentIndex(), 5);
        QCOMPARE(state.selection.tileset.value, 5);
        QCOMPARE(items_of(lists.palette_list()), catalogue_texts(rom, 5));
        QCOMPARE(lists.palette_list().currentIndex(), 0);
        QCOMPARE(lists.subpalette_list().currentIndex(), 2);
        QCOMPARE(state.selection.tile.value, 77);
        QCOMPARE(state.selection.colour, 6);
        // The sliders must show colour 6 of the palette now loaded, although nothing told them
        // about that choice before the open.
        QCOMPARE(editor.window().views().colour_editor().positions(),
                 workspace::components_of(workspace::current_display_colour(state)));
        // Two lowercase hex digits with a leading zero, so a property of 10 reads "0a".
        QCOMPARE(box_texts(editor).first(),
                 QString::asprintf("%02x", state.workspace.tileset(state.selection.tileset).properties[0][0]));
        QVERIFY(editor.dialogs.messages.empty());
    }

    void AFailedOpenSaysWhyAndLeavesTheListsSlidersAndBoxesAsTheyWere() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& lists = editor.window().lists();
        // "zz" is no hex number, so no refresh from the state could produce it. If a failed open
        // rewrote the boxes, this text would be lost and the comparison at the end would fail.
        editor.window().views().property_grid().box(3).setText("zz");
        const QStringList palettes = items_of(lists.palette_list());
        const QStringList boxes = box_texts(editor);
        const auto sliders = editor.window().views().colour_editor().positions();

        const std::filesystem::path missing = editor.folder / "missing.smc";
        editor.dialogs.files_to_open.push_back(missing);
        editor.window().run_command(tessaloon::shell::CommandId::open);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].text,
                 QString("rb\n%1\nNo such file or directory").arg(QString::fromStdString(missing.string())));

        // A FIFO with no writer is refused at once instead of freezing the window.
        const std::filesystem::path fifo = editor.folder / "fifo.smc";
        // Mode 0600 lets the owner read it, so the refusal below is about the kind of file and not
        // about permissions.
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        editor.dialogs.files_to_open.push_back(fifo);
        editor.window().run_command(tessaloon::shell::CommandId::open);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{2});
        QCOMPARE(editor.dialogs.messages[1].text,
                 QString("rb\n%1\nnot a regular file").arg(QString::fromStdString(fifo.string())));
        // Emptied so that the next count covers the damaged image alone.
        editor.dialogs.messages.clear();

        editor.open_synthetic_image({.damage = RomDamage::graphics_stream_one_byte_short});
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QVERIFY(editor.dialogs.messages[0].text.startsWith("Bad compressed data"));
        QCOMPARE(editor.dialogs.messages[0].caption, QString());

        // One comparison after three failures is enough: the snapshots were taken before the first
        // of them, so a change made by any of the three shows here.
        QCOMPARE(items_of(lists.palette_list()), palettes);
        QCOMPARE(box_texts(editor), boxes);
        QCOMPARE(editor.window().views().colour_editor().positions(), sliders);
    }

    void ACancelledOpenChangesNothing() {
        EditorWindow editor;
        // No file was queued for the dialog, which the fixture treats as the user cancelling it.
        editor.window().run_command(tessaloon::shell::CommandId::open);
        QCOMPARE(editor.dialogs.open_dialogs, 1);
        QVERIFY(editor.dialogs.messages.empty());
        QVERIFY(!editor.state().workspace.rom_loaded);
        QCOMPARE(box_texts(editor), QStringList(16, ""));
    }
};

QTEST_MAIN(ListsTest)
#include "lists_test.moc"
