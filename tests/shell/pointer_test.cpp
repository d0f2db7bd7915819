// Pointer input reaching the views: presses choose and place, left-button strokes paint in
// whichever tile editor lies under the pointer, wherever the stroke began.
#include <QTest>

#include "shell_fixture.hpp"
#include "views/tile_editor.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"

using tessaloon::testing::EditorWindow;
using tessaloon::testing::move_over;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace workspace = tessaloon::workspace;

namespace {

// The colour index of pixel (row, column) of the tile a layer edits.
int pixel_of(EditorWindow& editor, tessaloon::views::Layer layer, int row, int column) {
    // Reads the pixel from the workspace and not from the screen, so a check made with it proves
    // that the tile data changed. The tile is looked up anew on each call and follows the current
    // selection: after another tile is chosen, the same arguments may read other data.
    auto& state = editor.state();
    const workspace::TileNumber tile = tessaloon::views::edited_tile(state, layer);
    return workspace::read_pixel(state.workspace.tileset(state.selection.tileset).tile(tile), {row, column});
}

// A current colour that differs from every pixel of row `row` of Layer 1's tile, so that a
// stroke along the row changes each pixel it crosses.
int colour_missing_from_row(EditorWindow& editor, int row) {
    // Eight pixels hold at most eight of the sixteen colours, so the search finds one and returns
    // the lowest. The callers still check for a negative result before they rely on the colour.
    for (int colour = 0; colour < 16; ++colour) {
        bool present = false;
        for (int c = 0; c < 8; ++c) {
            present = present || pixel_of(editor, tessaloon::views::Layer::one, row, c) == colour;
        }
        if (!present) {
            return colour;
        }
    }
    return -1;
}

}  // namespace

class PointerTest : public QObject {
    Q_OBJECT

private slots:
    void APressInTilesChoosesTheTileUnderItAndRepaints() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QWidget& sheet = editor.view("tiles");
        // Tiles are 16 pixels square, 32 to a row. For {100, 40} the column is 100 / 16 = 6 and
        // the row 40 / 16 = 2, which gives 2 * 32 + 6 = 70. The cases {15, 15} and {16, 0} lie on
        // either side of a tile's edge.
        const struct {
            QPoint at;
            int tile;
        } cases[] = {{{0, 0}, 0}, {{16, 0}, 1}, {{0, 16}, 32}, {{15, 15}, 0}, {{511, 255}, 511}, {{100, 40}, 70}};
        for (const auto& c : cases) {
            press(sheet, c.at);
            release(sheet, c.at);
            QCOMPARE(editor.state().selection.tile.value, c.tile);
        }
        // Layer 1 shows the chosen tile: its picture is the render of the new state.
        tessaloon::views::TileEditorBuffer expected;
        tessaloon::views::render_tile_editor(editor.state(), tessaloon::views::Layer::one, expected);
        const std::vector<std::uint32_t> shown = tessaloon::testing::shown_pixels(editor.view("edit1"));
        // The length comes from the shown pixels alone, so the render's buffer must hold at least
        // as many, in the same order.
        QVERIFY(std::equal(shown.begin(), shown.end(), expected.pixels.begin()));
    }

    void AStrokeAcrossLayer1PaintsEachPixelAndRecordsEachChangeOnceInOneAction() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const int colour = colour_missing_from_row(editor, 2);
        QVERIFY(colour >= 0);
        editor.state().selection.colour = colour;
        QWidget& layer1 = editor.view("edit1");

        // Two positions inside each pixel of row 2: the second finds the colour already there.
        press(layer1, {3, 20});
        // Each pixel is drawn 8 by 8, so y = 20 lies in row 2. The press at x = 3 and the move to
        // 4 fall in pixel 0, the moves to 8 and 12 in pixel 1, and so on up to 56 and 60 in pixel
        // 7.
        for (int x = 4; x < 64; x += 4) {
            move_over(layer1, layer1, {x, 20});
        }
        release(layer1, {63, 20});

        for (int c = 0; c < 8; ++c) {
            QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 2, c), colour);
        }
        // Sixteen positions leave eight records, because a position whose pixel already has the
        // colour adds none. The whole stroke is a single undo action.
        QCOMPARE(editor.state().undo_history.record_count(), 8);
        QCOMPARE(editor.state().undo_history.size(), 1);
        QVERIFY(editor.state().unsaved_changes);
    }

    void AStrokeThatStartsInTilesPaintsOnceItEntersLayer1() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QWidget& sheet = editor.view("tiles");
        QWidget& layer1 = editor.view("edit1");

        press(sheet, {40, 20});  // chooses tile 34 and keeps the pointer
        // The colour is looked up after the press, since the press changes which tile Layer 1
        // edits. A colour picked earlier could already be present in the new tile's row, and the
        // stroke would then record fewer changes.
        const int colour = colour_missing_from_row(editor, 0);
        QVERIFY(colour >= 0);
        editor.state().selection.colour = colour;
        move_over(sheet, sheet, {60, 20});  // still over Tiles: only the press chose a tile
        QCOMPARE(editor.state().selection.tile.value, 34);
        QCOMPARE(editor.state().undo_history.size(), 0);
        // The first widget is the one holding the pointer since the press, while the position is
        // given in the coordinates of the second. Here {4, 4} and {12, 4} are pixels 0 and 1 of
        // row 0.
        move_over(sheet, layer1, {4, 4});
        move_over(sheet, layer1, {12, 4});
        release(sheet, {0, 0});

        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 0, 0), colour);
        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 0, 1), colour);
        QCOMPARE(editor.state().undo_history.record_count(), 2);
        QCOMPARE(editor.state().undo_history.size(), 1);
    }

    void AStrokeThatLeavesAnEditorDropsTheOutsidePositionsAndPaintsOnReturn() {
        EditorWindow editor;
        editor.open_synthetic_image();
        const int colour = colour_missing_from_row(editor, 7);
        QVERIFY(colour >= 0);
        editor.state().selection.colour = colour;
        QWidget& layer1 = editor.view("edit1");
        QWidget& layer2 = editor.view("edit2");
        // The bytes are copied into a vector of their own, so later edits to the workspace cannot
        // alter what they are compared with.
        const std::vector<std::uint8_t> layer2_tile_before = [&] {
            auto bytes = editor.state()
                             .workspace.tileset(editor.state().selection.tileset)
                             .tile(tessaloon::views::edited_tile(editor.state(), tessaloon::views::Layer::two));
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        }();

        press(layer1, {4, 60});
        move_over(layer1, layer1, {-5, 60});  // left of the editor, over Palette's frame
        move_over(layer1, layer1, {4, 70});   // below it
        move_over(layer1, editor.view("tiles"), {500, 250});
        move_over(layer1, layer1, {12, 60});  // back in
        release(layer1, {12, 60});

        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 7, 0), colour);
        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 7, 1), colour);
        // Of the five positions only {4, 60} and {12, 60} lie inside the editor, in pixels 0 and 1
        // of row 7. Leaving and coming back does not split the stroke, so it stays one action.
        QCOMPARE(editor.state().undo_history.record_count(), 2);
        QCOMPARE(editor.state().undo_history.size(), 1);
        auto after = editor.state()
                         .workspace.tileset(editor.state().selection.tileset)
                         .tile(tessaloon::views::edited_tile(editor.state(), tessaloon::views::Layer::two));
        QVERIFY(std::equal(after.begin(), after.end(), layer2_tile_before.begin()));

        // The same stroke may go on into Layer 2, which paints its own tile.
        press(layer1, {4, 60});
        // With 8 by 8 pixels, {60, 60} is row 7, column 7 of Layer 2. The press at {4, 60} found
        // its pixel already painted by the first stroke.
        move_over(layer1, layer2, {60, 60});
        release(layer1, {4, 60});
        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::two, 7, 7), colour);
    }

    void AStrokeThatStartsOnAFrameBorderOrBesideTheSlidersPaintsInLayer1_data() {
        // The name in this column selects both the widget to press and the point on it, so a new
        // row also needs its own case in the test below.
        QTest::addColumn<QString>("start");
        QTest::newRow("on the border of Tiles") << "tiles";
        QTest::newRow("on the bottom border of Palette") << "pal";
        QTest::newRow("on Palette Edit right of the sliders") << "pedit";
    }

    void AStrokeThatStartsOnAFrameBorderOrBesideTheSlidersPaintsInLayer1() {
        QFETCH(QString, start);
        EditorWindow editor;
        editor.open_synthetic_image();
        const int colour = colour_missing_from_row(editor, 0);
        QVERIFY(colour >= 0);
        editor.state().selection.colour = colour;
        // The widget that takes the press, and so every move until the release.
        QWidget& grabber =
            start == "pedit" ? editor.view("pedit") : static_cast<QWidget&>(editor.frame(qPrintable(start)));
        // The bottom border is found from the frame's height, as its last row of pixels, so the
        // point follows the frame's size.
        const QPoint at = start == "pedit"   ? QPoint(115, 40)
                          : start == "tiles" ? QPoint(1, 100)
                                             : QPoint(50, grabber.height() - 1);
        const QPoint frame_before = editor.frame(qPrintable(start)).pos();
        press(grabber, at);
        move_over(grabber, editor.view("edit1"), {4, 4});
        move_over(grabber, editor.view("edit1"), {12, 4});
        release(grabber, at);

        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 0, 0), colour);
        QCOMPARE(pixel_of(editor, tessaloon::views::Layer::one, 0, 1), colour);
        QCOMPARE(editor.state().undo_history.size(), 1);  // one stroke
        QCOMPARE(editor.state().undo_history.record_count(), 2);
        QCOMPARE(editor.frame(qPrintable(start)).pos(), frame_before);  // only a caption moves a frame
    }

    void AFrameDraggedOverAnEditorHidesItFromStrokes() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QWidget& sheet = editor.view("tiles");
        QWidget& layer1 = editor.view("edit1");
        press(sheet, {0, 0});
        // Pressing first settles the tile, so this colour is sure to differ from the pixel the
        // move below aims at. Otherwise an empty history could merely mean that the pixel had the
        // colour already.
        editor.state().selection.colour = colour_missing_from_row(editor, 0);
        QVERIFY(editor.state().selection.colour >= 0);

        auto& palette_frame = editor.frame("pal");
        palette_frame.move(editor.frame("edit1").pos());
        // Moving alone would not be enough: the frame must also be on top of its siblings to cover
        // the editor.
        palette_frame.raise();
        move_over(sheet, layer1, {4, 4});  // under Palette now
        QCOMPARE(editor.state().undo_history.size(), 0);

        palette_frame.move(0, 0);
        // The button is still held from the press in Tiles, so painting begins without a new press
        // as soon as the editor is uncovered.
        move_over(sheet, layer1, {4, 4});  // uncovered again
        release(sheet, {0, 0});
        QCOMPARE(editor.state().undo_history.size(), 1);
    }

    void PressesReachThePaletteStripTheArrangementsStripAndTheArrangeEditor() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();

        press(editor.view("pal"), {127, 31});
        release(editor.view("pal"), {127, 31});
        QCOMPARE(state.selection.colour, 15);
        // The sliders follow the chosen colour.
        QCOMPARE(editor.window().views().colour_editor().positions(),
                 tessaloon::workspace::components_of(tessaloon::workspace::current_display_colour(state)));

        press(editor.view("arrange"), {33, 0});
        release(editor.view("arrange"), {33, 0});
        QCOMPARE(state.selection.arrangement.value, 4);

        state.selection.tile = workspace::TileNumber{300};
        state.selection.subpalette = 5;
        press(editor.view("aedit"), {16, 16});
        release(editor.view("aedit"), {16, 16});
        const auto cell = [&] {
            return state.workspace.tileset(state.selection.tileset).entry(state.selection.arrangement, {0, 0}).value;
        };
        // The low ten bits hold the tile, 300 or 0x12C. The remaining 0x1C00 is 7 in bits 10 to
        // 12, so subpalette 5 is stored as 7, two higher than its number in the selection.
        QCOMPARE(cell(), std::uint16_t{0x1D2C});
        press(editor.view("aedit"), {0, 0}, Qt::RightButton);
        release(editor.view("aedit"), {0, 0}, Qt::RightButton);
        // The right button sets bit 14, 0x4000, and leaves the tile and subpalette bits as they
        // were. The press at {0, 0} reaches the same entry as the one at {16, 16}.
        QCOMPARE(cell(), std::uint16_t{0x5D2C});
        // Tile 0 is selected first so that reading 300 afterwards proves the Shift press took the
        // tile from the entry.
        state.selection.tile = workspace::TileNumber{0};
        press(editor.view("aedit"), {0, 0}, Qt::LeftButton, Qt::ShiftModifier);
        release(editor.view("aedit"), {0, 0});
        QCOMPARE(state.selection.tile.value, 300);
        // The two actions are the left and the right press that changed the entry. Choosing a
        // colour or an arrangement and picking up a tile change only the selection and leave no
        // undo action.
        QCOMPARE(state.undo_history.size(), 2);
    }
};

QTEST_MAIN(PointerTest)
#include "pointer_test.moc"
