// Drawing in the window: the tools chosen by their keys, the Tile submenu, blocks of tiles
// marked in Tiles, the keys that move through the views, and the key table behind Help.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "shell/drawing_menus.hpp"
#include "shell/key_table.hpp"
#include "shell/menu_bar.hpp"
#include "shell_fixture.hpp"
#include "views/colour_editor.hpp"
#include "views/tile_editor.hpp"
#include "workspace/pixel_mask.hpp"
#include "workspace/tile.hpp"
#include "workspace/tile_transforms.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::move_over;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace views = tessaloon::views;
namespace workspace = tessaloon::workspace;

namespace {

// The colour the tests paint with. It must differ from the 2 that blank_layer_one fills with, or
// painted could not tell a stroke from the ground.
constexpr int kPaint = 14;

// Returns the live tileset and not a copy. Writes made through it go around the commands and add
// no undo action, which is how the tests prepare tiles.
workspace::Tileset& tileset(EditorWindow& editor) {
    return editor.state().workspace.tileset(editor.state().selection.tileset);
}

// Layer 1's tile filled with colour 2, and colour 14 to paint with.
void blank_layer_one(EditorWindow& editor) {
    const workspace::MutableTileBytes tile =
        tileset(editor).tile(views::edited_tile(editor.state(), views::Layer::one));
    // Counts through the 64 pixels row by row: the quotient by 8 is the row and the remainder the
    // column, so 13 is row 1, column 5.
    for (int n = 0; n < 64; ++n) workspace::write_pixel(tile, {n / 8, n % 8}, 2);
    editor.state().selection.colour = kPaint;
}

// Collects the pixels of layer 1's tile that now have the painting colour. Call blank_layer_one
// first, or pixels that had colour 14 from the start would be counted as painted.
workspace::PixelMask painted(EditorWindow& editor) {
    const workspace::TileBytes tile = tileset(editor).tile(views::edited_tile(editor.state(), views::Layer::one));
    workspace::PixelMask mask;
    for (int n = 0; n < 64; ++n) {
        if (workspace::read_pixel(tile, {n / 8, n % 8}) == kPaint) mask.add({n / 8, n % 8});
    }
    return mask;
}

// Gives the middle of a tile pixel in an edit view, where each pixel is 8 screen pixels wide and
// high. Row 6, column 7 becomes x 60, y 52. The column goes to x, so the arguments are in the
// opposite order to the point's.
QPoint on_pixel(int row, int column) { return {8 * column + 4, 8 * row + 4}; }

// Copies the tile, so the result stays as it was when later commands change the tileset.
std::vector<std::uint8_t> tile_bytes(EditorWindow& editor, int n) {
    const workspace::TileBytes tile = tileset(editor).tile(workspace::TileNumber{n});
    return {tile.begin(), tile.end()};
}

// Menu shortcuts react only in the active window, so tests that send keys to the window wait here
// first. Activation is up to the window system and may take a moment, hence the wait.
void activate(EditorWindow& editor) {
    editor.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
}

}  // namespace

// Both types serve as columns in the data table below, and QtTest can store them only once they
// are declared as metatypes.
Q_DECLARE_METATYPE(workspace::DrawingTool)
Q_DECLARE_METATYPE(workspace::PixelMask)

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void EachToolDrawsThroughTheWindowAsOneAction_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<workspace::DrawingTool>("tool");
        QTest::addColumn<workspace::PixelMask>("expected");
        QTest::addColumn<QString>("undo");
        // Fill is expected to cover the whole tile, because blank_layer_one leaves it in a single
        // colour with no border to stop at.
        const auto whole = workspace::rectangle_pixels({0, 0}, {7, 7}, workspace::RectangleFill::filled);
        // The pencil expects the same pixels as the Line tool: the drag reports just its two ends,
        // and the pencil has to join them without gaps.
        QTest::newRow("pencil") << QKeySequence(Qt::Key_B) << workspace::DrawingTool::pencil
                                << workspace::line_pixels({0, 0}, {6, 7}) << "Undo Paint";
        QTest::newRow("line") << QKeySequence(Qt::Key_L) << workspace::DrawingTool::line
                              << workspace::line_pixels({0, 0}, {6, 7}) << "Undo Line";
        QTest::newRow("rectangle") << QKeySequence(Qt::Key_U) << workspace::DrawingTool::rectangle
                                   << workspace::rectangle_pixels({0, 0}, {6, 7}, workspace::RectangleFill::outline)
                                   << "Undo Rectangle";
        QTest::newRow("filled_rectangle")
            << QKeySequence(Qt::SHIFT | Qt::Key_U) << workspace::DrawingTool::filled_rectangle
            << workspace::rectangle_pixels({0, 0}, {6, 7}, workspace::RectangleFill::filled) << "Undo Rectangle";
        QTest::newRow("fill") << QKeySequence(Qt::Key_G) << workspace::DrawingTool::fill << whole << "Undo Fill";
    }

    // A press on pixel (0, 0) and one reported move to (6, 7), as a fast drag gives them.
    void EachToolDrawsThroughTheWindowAsOneAction() {
        QFETCH(QKeySequence, key);
        QFETCH(workspace::DrawingTool, tool);
        QFETCH(workspace::PixelMask, expected);
        QFETCH(QString, undo);
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        QTest::keySequence(&editor.window(), key);
        QCOMPARE(editor.state().drawing.tool, tool);
        QVERIFY(tessaloon::shell::menu_action(*editor.window().menuBar(), tessaloon::shell::tool_command(tool))
                    .isChecked());
        // The name is turned into a QString from its data and its length, so the conversion does
        // not depend on a closing zero byte.
        QVERIFY(editor.window().status_line().selection_text().endsWith(
            QString::fromLatin1(workspace::tool_name(tool).data(), qsizetype(workspace::tool_name(tool).size()))));
        // The tile is blanked before the undo history is counted, and the blanking itself adds no
        // action. What the count gains below comes from the stroke.
        blank_layer_one(editor);
        QWidget& layer1 = editor.view("edit1");
        const int actions = editor.state().undo_history.size();
        press(layer1, on_pixel(0, 0));
        move_over(layer1, layer1, on_pixel(6, 7));
        release(layer1, on_pixel(6, 7));
        // The masks are compared as bits, so one pixel too many fails just as one missing does.
        QCOMPARE(painted(editor).bits(), expected.bits());
        // Press, move and release together may add one action, however many pixels they paint.
        QCOMPARE(editor.state().undo_history.size(), actions + 1);
        // The status tip holds the undo text without the mnemonic's ampersand, unlike the action's
        // own text.
        QCOMPARE(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).statusTip(), undo);

        QSettings file(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
        // The pencil is the default and leaves no value under this key, while any other tool in
        // the table stores its name. Both sides are true for the pencil and false for the rest.
        QCOMPARE(file.value("draw/tool").toString().isEmpty(), tool == workspace::DrawingTool::pencil);
    }

    void TheEyedropperPicksWithTheLeftButton() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        QTest::keyClick(&editor.window(), Qt::Key_I);
        QCOMPARE(editor.state().drawing.tool, workspace::DrawingTool::eyedropper);
        blank_layer_one(editor);
        // Colour 9 is neither the ground 2 nor the current 14, so the selection can only come to 9
        // by picking this pixel.
        workspace::write_pixel(tileset(editor).tile(views::edited_tile(editor.state(), views::Layer::one)), {3, 3}, 9);
        QWidget& layer1 = editor.view("edit1");
        press(layer1, on_pixel(3, 3));
        release(layer1, on_pixel(3, 3));
        QCOMPARE(editor.state().selection.colour, 9);
        QVERIFY(painted(editor).empty());
        // Picking a colour is no edit, so the history has to stay empty. The pixels written
        // directly above do not count in it.
        QCOMPARE(editor.state().undo_history.size(), 0);
    }

    void TheToolIsKeptInTheSettings() {
        // The function passed in writes the setting that this window must start with. The
        // temporary QSettings is destroyed at the end of the statement, which writes the value
        // out.
        EditorWindow editor([] {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor")
                .setValue("draw/tool", "filled_rectangle");
        });
        QCOMPARE(editor.state().drawing.tool, workspace::DrawingTool::filled_rectangle);
        QVERIFY(
            tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::tool_filled_rectangle).isChecked());
        // Choosing another tool must replace the stored name and take the check mark off the old
        // tool's menu item, as only one tool can be current.
        editor.window().run_command(CommandId::tool_fill);
        QSettings file(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
        QCOMPARE(file.value("draw/tool").toString(), QString("fill"));
        QVERIFY(
            !tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::tool_filled_rectangle).isChecked());

        // A stored name that matches no tool must not stop the window from opening: it falls back
        // to the pencil.
        EditorWindow unknown([] {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor")
                .setValue("draw/tool", "brush");
        });
        QCOMPARE(unknown.state().drawing.tool, workspace::DrawingTool::pencil);
    }

    void TheTileKeysTransformTheTileOfTheLayerClickedLast() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        // Tiles on the sheet are 16 pixels wide, so x = 66 lies in column 4 of the first row.
        QTest::mouseClick(&editor.view("tiles"), Qt::LeftButton, {}, {16 * 4 + 2, 2});  // tile 4
        const std::vector<std::uint8_t> before = tile_bytes(editor, 4);
        QTest::keyClick(&editor.window(), Qt::Key_R, Qt::ControlModifier);
        // The expected tile is computed from the bytes copied before the key press. TileBytes only
        // views that vector, so the vector must live until the transform is done.
        const workspace::TileCopy rotated = workspace::transformed_tile(
            workspace::TileBytes(before.data(), workspace::kTileBytes), workspace::TileTransform::rotate_clockwise);
        QCOMPARE(tile_bytes(editor, 4), std::vector<std::uint8_t>(rotated.begin(), rotated.end()));
        QCOMPARE(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).statusTip(),
                 QString("Undo Rotate Clockwise"));

        // This makes layer 2 the layer clicked last, so Delete has to act on its tile and not on
        // layer 1's.
        QTest::mouseClick(&editor.view("edit2"), Qt::RightButton, {}, {2, 2});
        QTest::keyClick(&editor.window(), Qt::Key_Delete);
        // Layer 2's tile has the number of layer 1's plus 512, here 516. It must be all zeros,
        // while tile 4 keeps its rotation.
        QCOMPARE(tile_bytes(editor, 4 + 512), std::vector<std::uint8_t>(32, 0));
        QCOMPARE(tile_bytes(editor, 4), std::vector<std::uint8_t>(rotated.begin(), rotated.end()));
    }

    void AShiftDragInTilesMarksABlockThatCopiesFlipsAndPastesWhole() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        QWidget& sheet = editor.view("tiles");
        press(sheet, {16 * 2 + 3, 3}, Qt::LeftButton, Qt::ShiftModifier);  // tile 2
        move_over(sheet, sheet, {16 * 4 + 3, 16 + 3});                     // tile 36
        release(sheet, {16 * 4 + 3, 16 + 3});
        // A row of the sheet holds 32 tiles, so tile 36 is row 1, column 4. From tile 2 the block
        // spans columns 2 to 4 and rows 0 to 1, which makes 3 by 2.
        QCOMPARE(workspace::current_block(editor.state().selection),
                 (workspace::TileBlock{workspace::TileNumber{2}, 3, 2}));
        QVERIFY(editor.window().status_line().selection_text().startsWith("Current: tiles 3 by 2 from 0x002 (2)"));

        const std::vector<std::uint8_t> left = tile_bytes(editor, 2);
        // The block is mirrored as one picture, so its tiles change places as well. The left tile
        // 2, itself mirrored, must turn up in tile 4 on the right.
        QTest::keyClick(&editor.window(), Qt::Key_H, Qt::ShiftModifier);
        const workspace::TileCopy mirrored = workspace::transformed_tile(
            workspace::TileBytes(left.data(), workspace::kTileBytes), workspace::TileTransform::flip_horizontally);
        QCOMPARE(tile_bytes(editor, 4), std::vector<std::uint8_t>(mirrored.begin(), mirrored.end()));

        editor.window().run_command(CommandId::copy);
        // The picture has one pixel for each tile pixel: 3 tiles by 8 is 24, and 2 tiles by 8 is
        // 16.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(24, 16));
        // At tile 31 only one column fits: the rest is left out, and the status bar says so.
        QTest::mouseClick(&sheet, Qt::LeftButton, {}, {16 * 31 + 3, 3});
        // Tile 32 follows 31 by number but starts the next row of the sheet. It is kept here to
        // show that the paste does not wrap around onto it.
        const std::vector<std::uint8_t> beside = tile_bytes(editor, 32);
        editor.window().run_command(CommandId::paste);
        QCOMPARE(tile_bytes(editor, 31), tile_bytes(editor, 2));
        // The column that fits has two tiles. One row down adds 32 to each number, so tile 34 must
        // land on 63.
        QCOMPARE(tile_bytes(editor, 63), tile_bytes(editor, 34));
        QCOMPARE(tile_bytes(editor, 32), beside);
        QVERIFY(editor.window().status_line().report_text().contains("left out"));

        // With a block marked from its bottom-right tile, Paste still starts at the current tile.
        press(sheet, {16 * 6 + 3, 16 * 7 + 3}, Qt::LeftButton, Qt::ShiftModifier);  // tile 230
        move_over(sheet, sheet, {16 * 5 + 3, 16 * 6 + 3});                          // tile 197
        release(sheet, {16 * 5 + 3, 16 * 6 + 3});
        // The current tile is the one the drag began on, 230, although the block's top-left tile
        // is 197.
        QCOMPARE(editor.state().selection.tile.value, 230);
        editor.window().run_command(CommandId::paste);
        QCOMPARE(tile_bytes(editor, 230), tile_bytes(editor, 2));
        // The copied block goes in at its full 3 by 2, although the marked one is 2 by 2. Its last
        // tile, 36, lies one row and two columns from the first, so it lands on 264.
        QCOMPARE(tile_bytes(editor, 230 + 32 + 2), tile_bytes(editor, 36));
        QVERIFY(editor.dialogs.messages.empty());
    }

    // Arrangements that use changed tiles are not rewritten; the status bar says how many there are.
    void ChangingTilesThatArrangementsUseSaysHowMany() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& window = editor.window();
        int used_tile = -1;
        int users = 0;
        // Looks for the first tile that at least one arrangement uses, and stops as soon as it has
        // one. It reads the number from the same usage text the window shows.
        for (int n = 0; n < 512 && used_tile < 0; ++n) {
            editor.state().selection.tile = workspace::TileNumber{n};
            const QString usage = window.block_commands().current_tile_usage();
            const qsizetype at = usage.indexOf("used by ");
            if (at < 0) continue;
            // The 8 skips "used by ", and section then takes the text up to the next space, so
            // "used by 12 ..." gives 12. A word there instead of a number gives 0, and the search
            // goes on.
            users = usage.mid(at + 8).section(' ', 0, 0).toInt();
            if (users > 0) used_tile = n;
        }
        QVERIFY(used_tile >= 0);
        // Turns the tile number back into a place on the sheet. Tile 70 is column 6, row 2, so the
        // click goes to x 99, y 35.
        QTest::mouseClick(&editor.view("tiles"), Qt::LeftButton, {},
                          {16 * (used_tile % 32) + 3, 16 * (used_tile / 32) + 3});
        window.run_command(CommandId::rotate_clockwise);
        // A second change to the same tile must report the same number of arrangements and not add
        // to the first report.
        window.run_command(CommandId::clear_tile);
        QCOMPARE(window.status_line().report_text(),
                 QString("tiles used by %1 arrangement%2 changed").arg(users).arg(users == 1 ? "" : "s"));
    }

    void CutClearsTheTilesAndPutsThemOnTheClipboard() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QTest::mouseClick(&editor.view("tiles"), Qt::LeftButton, {}, {16 * 7 + 3, 3});
        const std::vector<std::uint8_t> before = tile_bytes(editor, 7);
        editor.window().run_command(CommandId::cut);
        QCOMPARE(tile_bytes(editor, 7), std::vector<std::uint8_t>(32, 0));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(8, 8));
        QCOMPARE(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).statusTip(),
                 QString("Undo Cut"));
        // The tile is still the current one, so Paste puts it back where it was cut. Equal bytes
        // show that the colour numbers survive the way through the clipboard.
        editor.window().run_command(CommandId::paste);
        QCOMPARE(tile_bytes(editor, 7), before);
    }

    void TheArrowKeysMoveThroughTheViewClickedLast() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        QWidget& sheet = editor.view("tiles");
        QTest::mouseClick(&sheet, Qt::LeftButton, {}, {16 * 31 + 3, 3});  // tile 31
        // Focus may arrive a moment after the click, and the arrow keys go by it, so the test
        // waits for it.
        QTRY_VERIFY(sheet.hasFocus());
        // Tile 31 ends the first row, so one step to the right goes on to 32, the first tile of
        // the next.
        QTest::keyClick(&sheet, Qt::Key_Right);
        QCOMPARE(editor.state().selection.tile.value, 32);
        QTest::keyClick(&sheet, Qt::Key_PageDown);
        // Page Down moves 256 tiles, which is 8 rows of 32.
        QCOMPARE(editor.state().selection.tile.value, 32 + 256);
        QTest::keyClick(&sheet, Qt::Key_End);
        QCOMPARE(editor.state().selection.tile.value, 511);

        QWidget& palette = editor.view("pal");
        QTest::mouseClick(&palette, Qt::LeftButton, {}, {3, 3});
        QTRY_VERIFY(palette.hasFocus());
        QTest::keyClick(&palette, Qt::Key_Down);
        // The click chose the first colour, 0. The palette shows 8 colours to a row, so one step
        // down gives 8. The tile must stay at 511, because the arrow keys now belong to the
        // palette.
        QCOMPARE(editor.state().selection.colour, 8);
        QCOMPARE(editor.state().selection.tile.value, 511);
    }

    void CtrlWheelZoomsAnywhereInTheWindow() {
        EditorWindow editor;
        QWidget& over = editor.view("edit1");
        const int before = editor.window().view_options().zoom().value;
        // A delta of 120 is one notch of an ordinary wheel. The event goes to a view inside the
        // window and still has to change the zoom by one step.
        QWheelEvent turn(QPointF(4, 4), over.mapToGlobal(QPointF(4, 4)), {}, QPoint(0, 120), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&over, &turn);
        QCOMPARE(editor.window().view_options().zoom().value, before + 1);
    }

    void APropertyBoxThatIsNoByteTurnsRedWithItsTip() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        QLineEdit& box = editor.window().views().property_grid().box(3);
        // The usual background is noted before anything is typed, so the test need not know the
        // theme's colour.
        const QColor normal = box.palette().color(QPalette::Base);
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        box.selectAll();
        // Three hex digits do not fit in a byte. The box warns, yet the value stored is the low
        // byte, so 1ff is reported as ff.
        QTest::keyClicks(&box, "1ff");
        QCOMPARE(box.toolTip(), QString("type 00 to FF"));
        QVERIFY(box.palette().color(QPalette::Base) != normal);
        QCOMPARE(editor.window().status_line().report_text(), QString("Property 3 stores ff"));
        // Removing the last digit leaves 1f, which is a byte again, so the tip and the colour must
        // both go back to normal.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.toolTip(), QString());
        QCOMPARE(box.palette().color(QPalette::Base), normal);
        QCOMPARE(editor.window().status_line().report_text(), QString("Property 3 stores 1f"));
    }

    void TheColourTextBoxShowsAndTakesTheCurrentColour() {
        EditorWindow editor;
        editor.open_synthetic_image();
        activate(editor);
        auto& box = editor.window().views().colour_text();
        auto& state = editor.state();
        const workspace::ColourComponents shown = tessaloon::views::slider_positions(state);
        // Each slider runs from 0 to 31 and the text shows its value times 8, so a full 31 reads
        // 248, or F8.
        QCOMPARE(box.text(), QString::asprintf("#%02X%02X%02X", shown.red * 8, shown.green * 8, shown.blue * 8));

        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        box.selectAll();
        // The "$" form is the colour as one 15-bit number with red in the lowest five bits. 001F
        // sets those five and nothing else, which is red 31, green 0, blue 0.
        QTest::keyClicks(&box, "$001F");
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(tessaloon::views::slider_positions(state), (workspace::ColourComponents{31, 0, 0}));
        QCOMPARE(editor.window().views().colour_editor().positions(), (workspace::ColourComponents{31, 0, 0}));
        QCOMPARE(box.text(), QString("#F80000"));
        QCOMPARE(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).statusTip(),
                 QString("Undo Colour"));

        const int actions = state.undo_history.size();
        box.selectAll();
        // Text that is not a whole colour has to be turned down: no undo action is added, the
        // colour stays, and the tip names the forms that are accepted.
        QTest::keyClicks(&box, "#12");
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(state.undo_history.size(), actions);
        QVERIFY(box.toolTip().contains("#RRGGBB") && box.toolTip().contains("$7FFF"));
        QCOMPARE(tessaloon::views::slider_positions(state), (workspace::ColourComponents{31, 0, 0}));
        // The next key typed takes the tip away, so it does not linger while the user corrects the
        // text.
        QTest::keyClick(&box, Qt::Key_4);
        QCOMPARE(box.toolTip(), QString());
    }

    void ShowAllSubpalettesLetsAClickChooseSubpaletteAndColour() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QAction& item = tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::show_all_subpalettes);
        QVERIFY(!item.isChecked());
        item.trigger();
        QVERIFY(item.isChecked());
        QWidget& palette = editor.view("pal");
        // With all subpalettes shown, each colour is 8 pixels wide and 5 high, one subpalette to a
        // row. The click at x 74, y 22 falls on colour 9 of subpalette 4.
        QTest::mouseClick(&palette, Qt::LeftButton, {}, {8 * 9 + 2, 5 * 4 + 2});
        QCOMPARE(editor.state().selection.subpalette, 4);
        QCOMPARE(editor.state().selection.colour, 9);
        QCOMPARE(editor.window().lists().subpalette_list().currentIndex(), 4);
        editor.hide_marks();
        const std::vector<std::uint32_t> shown = tessaloon::testing::shown_pixels(palette);
        // The view is 128 pixels wide, 16 colours of 8. Row 15 and column 16 are the top-left
        // pixel of colour 2 in subpalette 3. Marks are hidden first, so they cannot cover it.
        QCOMPARE(shown[std::size_t(5 * 3 * 128 + 8 * 2)], editor.state().working_palette.at(3, 2).value);

        item.trigger();
        // Back in the single view a colour is 16 by 16 pixels with 8 to a row. Column 2 of row 1
        // is colour 10, and the subpalette chosen before has to remain.
        QTest::mouseClick(&palette, Qt::LeftButton, {}, {16 * 2 + 2, 16 + 2});
        QCOMPARE(editor.state().selection.subpalette, 4);
        QCOMPARE(editor.state().selection.colour, 10);
    }

    // Help → Keys and Mouse shows the table that binds the keys, and the menu items carry them.
    void TheKeysAndMouseWindowListsTheBoundKeys() {
        EditorWindow editor;
        editor.window().run_command(CommandId::keys_and_mouse);
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(editor.dialogs.messages[0].caption, QString("Keys and Mouse"));
        const QStringList lines = editor.dialogs.messages[0].text.split('\n');
        // There must be one line for each row of the key table, which the loop relies on when it
        // uses one index for both.
        QCOMPARE(lines.size(), tessaloon::shell::key_table().size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const tessaloon::shell::KeyRow& row = tessaloon::shell::key_table()[i];
            QCOMPARE(lines[i], tessaloon::shell::row_input(row) + "\t" + row.does);
            // Rows without a command have no menu item to compare with, so only their text is
            // checked.
            if (row.command) {
                // The line shows the keys the menu item carries, as this platform spells them.
                const QList<QKeySequence> bound =
                    tessaloon::shell::menu_action(*editor.window().menuBar(), *row.command).shortcuts();
                QCOMPARE(bound, tessaloon::shell::bound_keys(row));
                QStringList spelled;
                for (const QKeySequence& key : bound) spelled.append(key.toString(QKeySequence::NativeText));
                QVERIFY2(lines[i].startsWith(spelled.join(" or ") + "\t"), qPrintable(lines[i]));
            }
        }
        // The leading tab ties the match to the start of the description. Redo has two shortcuts,
        // and both must stand on its one line.
        const QStringList redo = lines.filter("\tRedo what Undo took back");
        QCOMPARE(redo.size(), 1);
        QVERIFY(redo[0].contains("Ctrl+Shift+Z") && redo[0].contains("Ctrl+Y"));
        QVERIFY(editor.dialogs.messages[0].text.contains("Shift+U\tFilled Rectangle"));
        QVERIFY(editor.dialogs.messages[0].text.contains("Ctrl+Shift+R\tRotate the tile 90° counter-clockwise"));
    }

    void TheReadmeListsTheSameKeys() {
        // Finds the readme relative to this source file, so the test does not depend on the folder
        // it is run from.
        const QString readme_path = QFINDTESTDATA("../../README.md");
        QFile readme(readme_path);
        QVERIFY2(readme.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(readme_path));
        const QString text = QString::fromUtf8(readme.readAll());
        // The marker includes its line break, so the text compared begins with the table's first
        // line. It must match the readme letter for letter, or the search finds nothing and the
        // test fails.
        const QString start = "<!-- keys: made from the editor's key table; a test keeps the two the same -->\n";
        const qsizetype from = text.indexOf(start);
        const qsizetype to = text.indexOf("<!-- end of keys -->");
        QVERIFY(from >= 0 && to > from);
        // The text between the markers must equal the generated table exactly. After a change to
        // the key table, that part of the readme has to be replaced with the new output of
        // keys_markdown_table.
        QCOMPARE(text.mid(from + start.size(), to - from - start.size()), tessaloon::shell::keys_markdown_table());
    }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"
