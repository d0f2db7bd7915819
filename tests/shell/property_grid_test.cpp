// The property boxes: typing stores at once, a refresh rewrites all 16 boxes before anything
// is read back, and Ctrl+Z, and every other Undo and Redo key, in a box is the editor's.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "shell/command_ids.hpp"
#include "shell/key_table.hpp"
#include "shell_fixture.hpp"
#include "views/tile_editor.hpp"
#include "workspace/edit_operations.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace workspace = tessaloon::workspace;

namespace {

// Returns a reference into the live workspace. An assignment through it bypasses the undo history
// and tells no view, so tests that set up a block this way call refresh_views() afterwards.
workspace::PropertyBlock& block_of(EditorWindow& editor, int arrangement) {
    auto& state = editor.state();
    return state.workspace.tileset(state.selection.tileset).properties[std::size_t(arrangement)];
}

// Gives each box a different byte, so a shifted or swapped one shows up in a comparison: 0x40
// yields 0x40, 0x41 and so on up to 0x4F. The cast would wrap past 0xFF, but the highest start
// used here, 0xE0, ends at 0xEF.
workspace::PropertyBlock numbered_block(std::uint8_t first) {
    workspace::PropertyBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(first + i);
    }
    return block;
}

// Press and release at the same point make a plain click with no drag between them.
void choose_arrangement_in_strip(EditorWindow& editor, QPoint at) {
    press(editor.view("arrange"), at);
    release(editor.view("arrange"), at);
}

// With the old text selected, the first key replaces it. The keys arrive one at a time, so a
// longer text passes through its prefixes: "1ff" is "1", then "1f", then "1ff".
void retype(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
}

}  // namespace

// An edit runs from the key through the box into the block of the selected arrangement and on to
// the undo history; undo and a new selection run the other way, from the block to the boxes. The
// tests check both ends, the stored bytes and the shown text.
class PropertyGridTest : public QObject {
    Q_OBJECT

private slots:
    void TheBoxesSitInAFourByFourGridWithIds8To23() {
        EditorWindow editor;
        auto& grid = editor.window().views().property_grid();
        for (int i = 0; i < 16; ++i) {
            // Boxes run row by row: box 6 is in column 2 of row 1, so it sits at (40, 20) and has
            // id 14.
            QCOMPARE(grid.box(i).geometry(), QRect(20 * (i % 4), 20 * (i / 4), 20, 20));
            QCOMPARE(grid.box(i).property("controlId").toInt(), 8 + i);
        }
    }

    void TypingIntoABoxStoresTheByteAtOnceAndKeepsTheOtherFifteen() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // The block is written directly, so the refresh is needed for the boxes to show these
        // bytes before the first key.
        block_of(editor, 0) = numbered_block(0x40);
        editor.window().refresh_views();
        auto& grid = editor.window().views().property_grid();

        // The text is read as hexadecimal and the low byte is kept: 1ff is 0x1FF and stores 0xFF,
        // and -1 also ends in 0xFF. Text that doesn't start as a number stores 0 even if a digit
        // follows, as with g1, and so does an empty box.
        const struct {
            const char* typed;
            std::uint8_t stored;
        } cases[] = {{"7", 0x07}, {"1ff", 0xFF}, {"-1", 0xFF}, {"0x1A", 0x1A}, {"g1", 0x00}, {"", 0x00}};
        for (const auto& c : cases) {
            // keyClicks() with an empty string sends no key at all, so the box is emptied by
            // deleting its selected text instead.
            if (*c.typed == '\0') {
                grid.box(5).setFocus();
                grid.box(5).selectAll();
                QTest::keyClick(&grid.box(5), Qt::Key_Delete);
            } else {
                retype(grid.box(5), c.typed);
            }
            // Built anew for each case, so only byte 5 may differ and a value left by the case
            // before can't hide a stray write.
            workspace::PropertyBlock expected = numbered_block(0x40);
            expected[5] = c.stored;
            QCOMPARE(block_of(editor, 0), expected);
            QCOMPARE(grid.box(5).text(), QString(c.typed));  // the box keeps what was typed
        }
    }

    void ARefreshShowsTheNewArrangementWithoutEverStoringAMixOfTwo() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // The two blocks have no byte in common, so a single byte carried from one arrangement to
        // the other would fail the comparisons below.
        block_of(editor, 0) = numbered_block(0x10);
        block_of(editor, 4) = numbered_block(0xA0);
        editor.window().refresh_views();
        auto& grid = editor.window().views().property_grid();

        // Whatever would read the boxes back while the refresh rewrites them, say a box that
        // reports an edit as its text changes, must find nothing to store.
        QObject::connect(&grid.box(0), &QLineEdit::textChanged, &grid.box(0),
                         [&grid](const QString& text) { emit grid.box(0).textEdited(text); });

        choose_arrangement_in_strip(editor, {33, 0});  // arrangement 4
        QCOMPARE(editor.state().selection.arrangement.value, 4);
        QCOMPARE(block_of(editor, 4), numbered_block(0xA0));
        QCOMPARE(block_of(editor, 0), numbered_block(0x10));
        // A refresh writes two lowercase hex digits, so the boxes read a0 to af.
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(grid.box(i).text(), QString::asprintf("%02x", 0xA0 + i));
        }
    }

    void CtrlZInAFocusedBoxUndoesTheEditorsActionsAndNotTheTyping() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        // A widget gets the keyboard focus only in an active window, so the test stops here if the
        // window doesn't become active.
        editor.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window()));

        const workspace::TileNumber tile = tessaloon::views::edited_tile(state, tessaloon::views::Layer::one);
        // Looks the tile up anew on each call, so it reads the pixel as it is after each undo.
        auto pixel = [&] {
            return workspace::read_pixel(state.workspace.tileset(state.selection.tileset).tile(tile), {0, 0});
        };
        const int before = pixel();
        // Adding 1 modulo 16 always gives another colour within 0 to 15; 15 becomes 0.
        state.selection.colour = (before + 1) % 16;
        QVERIFY(workspace::paint_pixel(state, tile, {0, 0}));

        auto& box = editor.window().views().property_grid().box(2);
        const std::uint8_t stored = block_of(editor, 0)[2];
        const QString shown = box.text();
        // A single character makes a single edit, so one Ctrl+Z is enough to take it back. The
        // painted pixel lies below it in the history and must survive that first undo.
        retype(box, "7");
        QCOMPARE(block_of(editor, 0)[2], std::uint8_t{0x07});

        // The property edit goes first, and the box shows the byte it had.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(block_of(editor, 0)[2], stored);
        QCOMPARE(box.text(), shown);
        QCOMPARE(pixel(), (before + 1) % 16);

        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pixel(), before);
        QVERIFY(state.undo_history.empty());

        // With nothing left, the same key does nothing: no message, and the box keeps its text.
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editor.dialogs.messages.empty());
        QCOMPARE(box.text(), shown);
        QCOMPARE(block_of(editor, 0)[2], stored);
    }

    // Each key this platform binds to Undo or Redo, the desktop's standard ones and the
    // documented ones alike, is the editor's in a focused box, never the box's own.
    void EveryUndoAndRedoKeyInAFocusedBoxIsTheEditors() {
        EditorWindow editor;
        editor.open_synthetic_image();
        editor.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
        auto& box = editor.window().views().property_grid().box(2);
        const std::uint8_t stored = block_of(editor, 0)[2];
        // The keys come from the editor's own key table, so the test follows whatever the platform
        // binds.
        const QList<QKeySequence> undo_keys = tessaloon::shell::command_keys(CommandId::undo);
        const QList<QKeySequence> redo_keys = tessaloon::shell::command_keys(CommandId::redo);
        QVERIFY(undo_keys.contains(QKeySequence("Ctrl+Z")));
        QVERIFY(redo_keys.contains(QKeySequence("Ctrl+Y")));
        // Every undo key is tried with every redo key, so two of one and three of the other make
        // six rounds. Each round ends with an undo, which restores the stored byte for the next.
        for (const QKeySequence& undo : undo_keys) {
            for (const QKeySequence& redo : redo_keys) {
                const QString pair = undo.toString() + " then " + redo.toString();
                retype(box, "7");
                QCOMPARE(block_of(editor, 0)[2], std::uint8_t{0x07});
                QTest::keySequence(&box, undo);
                QVERIFY2(block_of(editor, 0)[2] == stored, qPrintable(pair));
                QVERIFY2(editor.state().undo_history.empty(), qPrintable(pair));
                QTest::keySequence(&box, redo);
                QVERIFY2(block_of(editor, 0)[2] == 0x07, qPrintable(pair));
                // The typed text was 7, so 07 shows that the box was rewritten from the stored
                // byte. The box's own redo would have brought back the 7.
                QCOMPARE(box.text(), QString("07"));
                QTest::keySequence(&box, undo);
                QVERIFY2(block_of(editor, 0)[2] == stored, qPrintable(pair));
            }
        }
        QVERIFY(editor.dialogs.messages.empty());
    }

    void TabAndShiftTabGoRoundTheBoxesInReadingOrderSelectingEachText() {
        EditorWindow editor;
        editor.open_synthetic_image();
        block_of(editor, 0) = numbered_block(0x40);
        editor.window().refresh_views();
        editor.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.window()));
        auto& grid = editor.window().views().property_grid();

        // A whole block typed in one go: each Tab selects the next box's text, which the
        // typing then replaces.
        grid.box(0).setFocus();
        grid.box(0).selectAll();
        // Keys go to whichever widget has the focus and not to box i by name, so a Tab that went
        // elsewhere would leave wrong bytes in the block. The typed values run from e0 in box 0 to
        // ef in box 15.
        for (int i = 0; i < 16; ++i) {
            QTest::keyClicks(QApplication::focusWidget(), QString::asprintf("%x", 0xE0 + i));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(block_of(editor, 0), numbered_block(0xE0));
        QCOMPARE(QApplication::focusWidget(), &grid.box(0));  // round from the last to the first
        QCOMPARE(grid.box(0).selectedText(), QString("e0"));

        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier. From box 0 it goes round to
        // box 15.
        QTest::keyClick(&grid.box(0), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &grid.box(15));
        QCOMPARE(grid.box(15).selectedText(), QString("ef"));
        QTest::keyClick(&grid.box(15), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &grid.box(14));
        QCOMPARE(grid.box(14).selectedText(), QString("ee"));
    }
};

QTEST_MAIN(PropertyGridTest)
#include "property_grid_test.moc"
