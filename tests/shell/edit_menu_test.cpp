// The Edit menu beyond Undo: Redo, what the two items say they act on, one action per stroke,
// slider press and box edit, Copy and Paste through the editor's and the system's clipboard,
// and the tile editors' eyedropper.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "shell/menu_bar.hpp"
#include "shell/tile_clipboard.hpp"
#include "shell_fixture.hpp"
#include "views/tile_drawing.hpp"
#include "views/tile_editor.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::move_over;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace views = tessaloon::views;
namespace workspace = tessaloon::workspace;

namespace {

// Looks the action up anew in the window's own menu bar and returns it by reference, so a test
// reads the text, tip and enabled state as they are at that moment.
QAction& item(EditorWindow& editor, CommandId id) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), id);
}

// Follows the selection at each call. Writing through the reference changes the tileset directly
// and adds nothing to the undo history, which the arrangement test relies on.
workspace::Tileset& current_tileset(EditorWindow& editor) {
    return editor.state().workspace.tileset(editor.state().selection.tileset);
}

// Returns a copy, so a snapshot taken before a stroke or paste stays as it was while the tile
// changes.
std::vector<std::uint8_t> tile_bytes(EditorWindow& editor, int tile) {
    const workspace::TileBytes bytes = current_tileset(editor).tile(workspace::TileNumber{tile});
    return {bytes.begin(), bytes.end()};
}

views::SubpaletteColours current_subpalette(EditorWindow& editor) {
    return views::subpalette_colours(editor.state().working_palette, editor.state().selection.subpalette);
}

// A stroke along pixel row `row` of Layer 1 with a colour that row does not hold anywhere.
void stroke_along_row(EditorWindow& editor, int row) {
    auto& state = editor.state();
    const workspace::TileBytes tile = current_tileset(editor).tile(views::edited_tile(state, views::Layer::one));
    // Eight pixels hold at most eight of the sixteen colours, so the search always finds a free
    // one. Painting with it changes every pixel of the row, so the stroke cannot pass unnoticed.
    for (int colour = 0; colour < 16; ++colour) {
        bool present = false;
        for (int c = 0; c < 8; ++c) present = present || workspace::read_pixel(tile, {row, c}) == colour;
        if (!present) {
            state.selection.colour = colour;
            break;
        }
    }
    // The editor shows a tile pixel as 8 × 8 screen pixels, and the 4 aims at its middle. For row
    // 3, y is 28; the press falls in column 0 and the moves at x = 12, 20 ... 60 reach columns 1
    // to 7.
    QWidget& layer1 = editor.view("edit1");
    press(layer1, {4, 8 * row + 4});
    for (int x = 12; x < 64; x += 8) move_over(layer1, layer1, {x, 8 * row + 4});
    release(layer1, {60, 8 * row + 4});
}

void click(QWidget& view, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    press(view, at, button);
    release(view, at, button);
}

}  // namespace

// Qt Test runs each private slot as a test. Each builds its own EditorWindow, so selection,
// history and messages start afresh, but the system clipboard is shared by the whole process and
// can carry an image from one test to the next.
class EditMenuTest : public QObject {
    Q_OBJECT

private slots:
    void UndoAndRedoTakeBackAndReplayAWholeStrokeAndSaySo() {
        EditorWindow editor;
        editor.open_synthetic_image();
        QVERIFY(item(editor, CommandId::redo).shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
        QVERIFY(item(editor, CommandId::redo).shortcuts().contains(QKeySequence("Ctrl+Y")));
        QVERIFY(!item(editor, CommandId::redo).isEnabled());
        QVERIFY(!item(editor, CommandId::undo).isEnabled());
        QCOMPARE(item(editor, CommandId::undo).statusTip(), QString("Undo"));
        QCOMPARE(item(editor, CommandId::undo).text(), QString("&Undo"));

        // Tile 0 is read here because the stroke goes to the tile edited in Layer 1, which is tile
        // 0 as long as the selection has not been moved.
        const std::vector<std::uint8_t> before = tile_bytes(editor, 0);
        stroke_along_row(editor, 3);
        const std::vector<std::uint8_t> after = tile_bytes(editor, 0);
        QVERIFY(after != before);
        QCOMPARE(item(editor, CommandId::undo).statusTip(), QString("Undo Paint"));
        QCOMPARE(item(editor, CommandId::undo).toolTip(), QString("Undo Paint"));
        QCOMPARE(item(editor, CommandId::undo).text(), QString("&Undo Paint"));
        QVERIFY(item(editor, CommandId::undo).isEnabled());

        editor.window().run_command(CommandId::undo);
        // One undo must restore all eight pixels. Undo being disabled afterwards shows that the
        // press, the moves and the release made a single history entry.
        QCOMPARE(tile_bytes(editor, 0), before);
        // Undoing back to the state as opened also clears the unsaved mark, and the redo below
        // sets it again.
        QVERIFY(!editor.state().unsaved_changes);
        QVERIFY(item(editor, CommandId::redo).isEnabled());
        QCOMPARE(item(editor, CommandId::redo).statusTip(), QString("Redo Paint"));
        QCOMPARE(item(editor, CommandId::redo).text(), QString("&Redo Paint"));
        QVERIFY(!item(editor, CommandId::undo).isEnabled());
        QCOMPARE(item(editor, CommandId::undo).text(), QString("&Undo"));

        editor.window().run_command(CommandId::redo);
        QCOMPARE(tile_bytes(editor, 0), after);
        QVERIFY(editor.state().unsaved_changes);
        QVERIFY(!item(editor, CommandId::redo).isEnabled());
        QCOMPARE(item(editor, CommandId::redo).text(), QString("&Redo"));
        QVERIFY(editor.dialogs.messages.empty());
    }

    void EachArrowClickOnASliderIsOneColourChange() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& red = editor.window().views().colour_editor().slider(views::ColourSlider::red);
        const int start = red.value();
        const QPoint right_arrow(red.width() - 3, red.height() / 2);
        const QPoint left_arrow(3, red.height() / 2);
        // Both clicks choose their arrow from the starting value, not the current one, so they go
        // the same way and cannot cancel out. The direction varies with the image, hence the
        // absolute differences below.
        QTest::mouseClick(&red, Qt::LeftButton, {}, start < 31 ? right_arrow : left_arrow);
        QTest::mouseClick(&red, Qt::LeftButton, {}, start < 31 ? right_arrow : left_arrow);
        QCOMPARE(std::abs(red.value() - start), 2);
        // Two quick clicks on the same slider must not be merged: each has its own entry, and each
        // undo below moves the slider back by one.
        QCOMPARE(editor.state().undo_history.size(), 2);
        QCOMPARE(item(editor, CommandId::undo).statusTip(), QString("Undo Colour"));

        editor.window().run_command(CommandId::undo);
        QCOMPARE(std::abs(red.value() - start), 1);  // the sliders follow the colour undone
        editor.window().run_command(CommandId::undo);
        QCOMPARE(red.value(), start);
    }

    void TypingIntoOneBoxIsOneActionAndTheNextBoxAnother() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& grid = editor.window().views().property_grid();
        // Kept by value, since it must still hold the original properties after the edits.
        const workspace::PropertyBlock before =
            current_tileset(editor).properties[std::size_t(editor.state().selection.arrangement.value)];
        grid.box(1).setFocus();
        // With the old text selected, the typed digits replace it instead of being added to it.
        grid.box(1).selectAll();
        QTest::keyClicks(&grid.box(1), "3c");
        QTest::keyClick(&grid.box(1), Qt::Key_Return);  // the edit is done
        grid.box(2).selectAll();
        QTest::keyClicks(&grid.box(2), "7");
        // Three digits were typed but only two actions exist: "3c" is one edit, ended by Return,
        // and "7" is another, counted although no Return has followed it.
        QCOMPARE(editor.state().undo_history.size(), 2);
        auto* edit_menu = qobject_cast<QMenu*>(item(editor, CommandId::undo).parent());
        QVERIFY(edit_menu != nullptr);
        // Stands in for the user opening the menu, so whatever the menu refreshes on showing is
        // done before the tip is read.
        emit edit_menu->aboutToShow();
        QCOMPARE(item(editor, CommandId::undo).statusTip(), QString("Undo Properties"));

        editor.window().run_command(CommandId::undo);
        // A reference, not a copy: the checks after the later undo and the two redos read the
        // block through it as it is by then.
        const auto& block = current_tileset(editor).properties[std::size_t(editor.state().selection.arrangement.value)];
        QCOMPARE(block[1], std::uint8_t{0x3C});
        QCOMPARE(block[2], before[2]);
        editor.window().run_command(CommandId::undo);
        QCOMPARE(block, before);
        QCOMPARE(grid.box(1).text(), QString::asprintf("%02x", before[1]));

        // The Redo keys in a focused box are the editor's Redo, not the box's.
        editor.window().activateWindow();
        // Keyboard shortcuts are matched only in the active window, so the key presses below would
        // not reach the menu's actions before this.
        QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
        grid.box(1).setFocus();
        // A line edit has a redo of its own on such keys. If the box kept the key for itself, the
        // property block would not return to 3C.
        QTest::keyClick(&grid.box(1), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(block[1], std::uint8_t{0x3C});
        QCOMPARE(grid.box(1).text(), QString("3c"));
        // The second redo uses the other shortcut and brings back the "7" typed into box 2, stored
        // as 07.
        QTest::keyClick(&grid.box(1), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(block[2], std::uint8_t{0x07});
    }

    void CopyAndPasteATileThroughTheSystemClipboard() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Tiles are drawn 16 screen pixels wide and the extra 1 lands inside the tile.
        click(editor.view("tiles"), {16 * 5 + 1, 1});  // tile 5
        editor.window().run_command(CommandId::copy);
        const QImage image = QGuiApplication::clipboard()->image();
        QCOMPARE(image.size(), QSize(8, 8));
        // Both images are brought to one format so that the comparison is of visible colours,
        // whatever format the clipboard hands back.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 tessaloon::shell::tiles_image(*editor.state().clipboard.tiles, current_subpalette(editor))
                     .convertToFormat(QImage::Format_ARGB32));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The image must also keep the colour numbers, not just the colours, so it has to
                // arrive as an indexed one. QImage takes x before y while read_pixel takes row
                // before column.
                QCOMPARE(image.pixelIndex(x, y),
                         workspace::read_pixel(current_tileset(editor).tile(workspace::TileNumber{5}), {y, x}));
            }
        }

        // x = 145 gives column 9 and y = 17 gives row 1; with 32 tiles to a row that is 32 + 9 =
        // 41.
        click(editor.view("tiles"), {16 * 9 + 1, 16 + 1});  // tile 41
        const std::vector<std::uint8_t> before = tile_bytes(editor, 41);
        // Were the two tiles alike, the paste could do nothing and still pass.
        QVERIFY(before != tile_bytes(editor, 5));
        editor.window().run_command(CommandId::paste);
        QCOMPARE(tile_bytes(editor, 41), tile_bytes(editor, 5));
        QCOMPARE(item(editor, CommandId::undo).statusTip(), QString("Undo Paste"));
        editor.window().run_command(CommandId::undo);
        QCOMPARE(tile_bytes(editor, 41), before);

        // Layer 2 clicked last: its tile, 512 places on, is the one pasted over.
        click(editor.view("edit2"), {3, 3});
        // Nothing is copied again: the copy of tile 5 has to outlast both the earlier paste and
        // its undo.
        editor.window().run_command(CommandId::paste);
        QCOMPARE(tile_bytes(editor, 41 + 512), tile_bytes(editor, 5));
        QVERIFY(editor.dialogs.messages.empty());
    }

    void CtrlCAfterAClickOnAViewCopiesTheViewAndNotABoxsText() {
        EditorWindow editor;
        editor.open_synthetic_image();
        editor.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
        auto& box = editor.window().views().property_grid().box(4);
        box.setFocus();
        QTRY_VERIFY(box.hasFocus());
        // Emptied so that the image found at the end can only come from this test's Ctrl+C.
        QGuiApplication::clipboard()->clear();

        // Through the window, as the platform delivers a click, which moves the focus.
        QTest::mouseClick(&editor.view("tiles"), Qt::LeftButton, {}, {16 * 3 + 1, 1});  // tile 3
        QCOMPARE(editor.state().selection.tile.value, 3);
        QTRY_VERIFY(!box.hasFocus());
        // The key goes to whichever widget the click gave the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(editor.state().clipboard.tiles.has_value(), true);
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(8, 8));
    }

    void AnImageFromElsewherePastesOnlyInTheCurrentSubpalettesColours() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Subpalette 3 is also the number the refusal message has to name further down.
        workspace::select_subpalette(editor.state(), 3);
        const views::SubpaletteColours colours = current_subpalette(editor);
        // A tile of every index, drawn as another program would store it: 8-bit components.
        workspace::TileCopy tile{};
        for (int r = 0; r < 8; ++r) {
            // Row 0 holds 0 to 7, row 1 holds 5 to 12 and row 2 holds 10 to 15, then 0 and 1, so
            // all sixteen indices occur.
            for (int c = 0; c < 8; ++c) workspace::write_pixel(tile, {r, c}, (5 * r + c) % 16);
        }
        QImage drawn(8, 8, QImage::Format_ARGB32);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const std::uint32_t colour = colours[std::size_t(workspace::read_pixel(tile, {r, c}))].value;
                // Copies the top three bits of each component into its low three, so F8 becomes FF
                // and 40 becomes 42. The mask drops the bits that the shift carries over from the
                // neighbouring component. Paste must still match these to the subpalette's
                // colours.
                drawn.setPixel(c, r, 0xFF000000 | colour | ((colour >> 5) & 0x00070707));
            }
        }
        QGuiApplication::clipboard()->setImage(drawn);
        click(editor.view("tiles"), {1, 1});
        editor.window().run_command(CommandId::paste);
        const workspace::TileBytes pasted = current_tileset(editor).tile(workspace::TileNumber{0});
        // The expected tile goes through the same conversion instead of being `tile` itself: where
        // two indices share a colour, an image cannot tell which one was meant.
        const workspace::TileFromPicture expected =
            workspace::tile_from_picture(workspace::picture_of_tile(tile, colours), colours);
        QVERIFY(expected.tile.has_value());
        QVERIFY(std::equal(pasted.begin(), pasted.end(), expected.tile->begin()));

        // A refused paste gives exactly one message and leaves both tile and history alone.
        // Messages are cleared first so each call counts its own. A failing check returns only
        // from the lambda, so the next case still runs.
        const auto refused = [&](const QImage& image, const QString& start) {
            const std::vector<std::uint8_t> before = tile_bytes(editor, 0);
            const int actions = editor.state().undo_history.size();
            QGuiApplication::clipboard()->setImage(image);
            editor.dialogs.messages.clear();
            editor.window().run_command(CommandId::paste);
            QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
            QVERIFY2(editor.dialogs.messages[0].text.startsWith(start), qPrintable(editor.dialogs.messages[0].text));
            QCOMPARE(tile_bytes(editor, 0), before);
            QCOMPARE(editor.state().undo_history.size(), actions);
        };
        refused(drawn.copy(0, 0, 8, 7), "The image on the clipboard is 8 × 7 pixels; tiles paste from an image whose");
        QImage stray = drawn;
        // setPixel takes x, then y, so this is column 6 of row 2, counted from zero as in the
        // message.
        stray.setPixel(6, 2, 0xFF123456);
        refused(stray, "The image on the clipboard has a colour at row 2, column 6 that is not in subpalette 3.");
    }

    void CopyAndPasteAnArrangementWithItsProperties() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        // An image left by an earlier test would otherwise be pasted here, and the expected
        // message would not appear.
        QGuiApplication::clipboard()->clear();
        editor.window().run_command(CommandId::paste);  // a tile: nothing has been copied
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});

        click(editor.view("arrange"), {1, 1});  // arrangement 0
        // Written straight into the tileset to give arrangement 0 recognisable contents without
        // adding to the history. The single entry counted at the end is therefore the paste.
        current_tileset(editor).properties[0].fill(0x6D);
        current_tileset(editor).set_entry(workspace::ArrangementNumber{0}, {2, 2}, workspace::TilemapEntry{0x9C21});
        editor.window().run_command(CommandId::copy);
        // Arrangements are 33 screen pixels apart, and two places to the right of 0 is 8, so the
        // numbers run down the columns, four to each.
        click(editor.view("arrange"), {33 * 2 + 1, 1});  // arrangement 8
        QCOMPARE(state.selection.arrangement.value, 8);
        editor.window().run_command(CommandId::paste);
        QCOMPARE(current_tileset(editor).properties[8], current_tileset(editor).properties[0]);
        QCOMPARE(current_tileset(editor).entry(workspace::ArrangementNumber{8}, {2, 2}).value, std::uint16_t{0x9C21});
        // The grid must show the pasted properties without a new selection being made.
        QCOMPARE(editor.window().views().property_grid().box(0).text(), QString("6d"));
        QCOMPARE(state.undo_history.size(), 1);
        // Still the one message from the first paste: the successful one adds none.
        QCOMPARE(editor.dialogs.messages.size(), std::size_t{1});
    }

    void ARightClickOrAltClickInATileEditorPicksThePixelsColour() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        const auto pixel = [&](views::Layer layer, int row, int column) {
            return workspace::read_pixel(current_tileset(editor).tile(views::edited_tile(state, layer)), {row, column});
        };
        for (const auto& [name, layer] :
             {std::pair{"edit1", views::Layer::one}, std::pair{"edit2", views::Layer::two}}) {
            // Selects a colour sure to differ from the pixel's, with 15 wrapping round to 0, so
            // the check below fails if nothing is picked.
            state.selection.colour = (pixel(layer, 5, 6) + 1) % 16;
            // x = 51 and y = 43 divide by 8 to column 6 and row 5, the pixel read above.
            click(editor.view(name), {6 * 8 + 3, 5 * 8 + 3}, Qt::RightButton);
            QCOMPARE(state.selection.colour, pixel(layer, 5, 6));
            // Picking also moves the colour sliders to the components of the picked colour.
            QCOMPARE(editor.window().views().colour_editor().positions(),
                     workspace::components_of(workspace::current_display_colour(state)));
        }

        // Alt + left: picks, and its drag paints nothing.
        QWidget& layer1 = editor.view("edit1");
        state.selection.colour = (pixel(views::Layer::one, 0, 0) + 1) % 16;
        const std::vector<std::uint8_t> before = tile_bytes(editor, state.selection.tile.value);
        press(layer1, {3, 3}, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(state.selection.colour, pixel(views::Layer::one, 0, 0));
        // The drag crosses all eight columns of row 2 with the left button's press still open,
        // which without Alt would be a stroke.
        for (int x = 3; x < 64; x += 8) move_over(layer1, layer1, {x, 20});
        release(layer1, {60, 20});
        QCOMPARE(tile_bytes(editor, state.selection.tile.value), before);
        // Covers the right clicks above as well: picking a colour is not an action to undo.
        QVERIFY(state.undo_history.empty());
    }
};

// Supplies a main that creates the QApplication and runs the slots. The .moc include after it is
// needed because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
