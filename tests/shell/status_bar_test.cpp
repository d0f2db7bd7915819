// The status bar: below a client area that keeps its size, it shows what is current at all
// times and what lies under the pointer in each view, at any zoom factor.
#include <QApplication>
#include <QEnterEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

#include "shell_fixture.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace workspace = tessaloon::workspace;

namespace {

// The pointer moving over a view with no button held.
void hover(QWidget& view, QPoint at) {
    // A move carries no button of its own, and the second NoButton says that none is held. Qt does
    // not pass such a move to a widget without mouse tracking, so the views need tracking on for
    // these tests. sendEvent returns after delivery, so the status text can be checked at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
}

void leave(QWidget& view) {
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(&view, &left);
}

}  // namespace

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void TheWindowGrowsByTheStatusBarAndTheClientAreaKeepsItsSize() {
        EditorWindow editor;
        auto& window = editor.window();
        QVERIFY(window.statusBar()->isVisible());
        QCOMPARE(window.client_area().size(), tessaloon::shell::MainWindow::normal_client_size());
        // Menu bar, client area and status bar must fill the height exactly, with no gap or
        // overlap between them.
        QCOMPARE(window.height(),
                 window.menuBar()->height() + window.client_area().height() + window.statusBar()->height());
        // Both corners are mapped to window coordinates, where the top of the status bar must meet
        // the bottom edge of the client area.
        const QPoint below = window.statusBar()->mapTo(&window, QPoint(0, 0));
        QCOMPARE(below.y(), window.client_area().mapTo(&window, QPoint(0, 0)).y() + window.client_area().height());
    }

    void TheCurrentTileColourAndArrangementShowAfterEveryChange() {
        EditorWindow editor;
        auto& status = editor.window().status_line();
        QCOMPARE(status.selection_text(), QString("Current: tile 0x000 (0), colour 0, arrangement 0x000 (0), Pencil"));
        editor.open_synthetic_image();
        // Tiles are 16 pixels square, 32 to a row: x 40 is column 2 and y 20 is row 1, so 1 × 32 +
        // 2 = 34, or 0x022.
        press(editor.view("tiles"), {40, 20});
        release(editor.view("tiles"), {40, 20});
        // The far corner of the 128 × 32 palette, two rows of eight colours, is colour 15.
        press(editor.view("pal"), {127, 31});
        release(editor.view("pal"), {127, 31});
        // Arrangements run down columns of four, and x 33 begins the second column, so its top one
        // is number 4.
        press(editor.view("arrange"), {33, 0});
        release(editor.view("arrange"), {33, 0});
        QCOMPARE(status.selection_text(),
                 QString("Current: tile 0x022 (34), colour 15, arrangement 0x004 (4), Pencil"));
    }

    void EachViewSaysWhatLiesUnderThePointer_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<int>("zoom");
        for (const int zoom : {1, 3}) {
            const QByteArray suffix = zoom == 1 ? "" : " zoomed";
            QTest::newRow("tiles" + suffix) << "tiles" << QPoint(40, 20) << "Tiles: tile 0x022 (34)" << zoom;
            // Each tile pixel covers 8 × 8 view pixels, so x 63 falls in column 7. The expected
            // text stops before the colour, which depends on the image.
            QTest::newRow("layer 1" + suffix)
                << "edit1" << QPoint(63, 0) << "Layer 1: tile 0x000 (0), row 0, column 7, colour " << zoom;
            QTest::newRow("layer 2" + suffix)
                << "edit2" << QPoint(0, 63) << "Layer 2: tile 0x200 (512), row 7, column 0, colour " << zoom;
            QTest::newRow("palette" + suffix) << "pal" << QPoint(20, 20) << "Palette: colour 9, BGR555 0x" << zoom;
            QTest::newRow("arrangements" + suffix)
                << "arrange" << QPoint(33, 33) << "Arrangements: arrangement 0x005 (5)" << zoom;
            // The view is 67 pixels wide with four cells across, so x 66 is the last pixel of
            // column 3.
            QTest::newRow("arrange" + suffix)
                << "aedit" << QPoint(66, 0) << "Arrange: row 0, column 3: tile 0x" << zoom;
        }
    }

    void EachViewSaysWhatLiesUnderThePointer() {
        QFETCH(QString, view);
        QFETCH(QPoint, at);
        QFETCH(QString, starts);
        QFETCH(int, zoom);
        EditorWindow editor;
        editor.open_synthetic_image();
        // Takes zoom − 1 steps, which reaches the wanted factor only because the window is
        // expected to start at factor 1.
        for (int k = 1; k < zoom; ++k) editor.window().run_command(CommandId::zoom_in);
        auto& status = editor.window().status_line();
        QWidget& widget = editor.view(qPrintable(view));
        // The added zoom − 1 picks the last screen pixel across of the magnified point: at zoom 3,
        // x 40 becomes 122, and 122 / 3 is still 40.
        hover(widget, at * zoom + QPoint(zoom - 1, 0));
        QVERIFY2(status.pointer_text().startsWith(starts), qPrintable(status.pointer_text()));
        leave(widget);
        QCOMPARE(status.pointer_text(), QString());
    }

    void ThePixelUnderThePointerShowsItsNewColourDuringAStroke() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        // Picks a colour from 1 to 15 that differs from the pixel's present one, so the stroke
        // must change it: 0 gives 1, 14 gives 15, and 15 wraps round to 1.
        state.selection.colour =
            1 +
            workspace::read_pixel(state.workspace.tileset(state.selection.tileset).tile(state.selection.tile), {2, 2}) %
                15;
        QWidget& layer1 = editor.view("edit1");
        // View position (20, 20) is tile pixel (2, 2), as 20 / 8 = 2. The move to x 21 stays
        // inside that pixel, so the text must name the colour just painted there.
        press(layer1, {20, 20});
        tessaloon::testing::move_over(layer1, layer1, {21, 20});
        release(layer1, {21, 20});
        QCOMPARE(editor.window().status_line().pointer_text(),
                 QString("Layer 1: tile 0x000 (0), row 2, column 2, colour %1").arg(state.selection.colour));
    }

    void APropertyBoxUnderThePointerNamesItsByte() {
        EditorWindow editor;
        // The boxes stand four to a row, counted from 0, so byte 13 is row 3, column 1.
        QLineEdit& box = editor.window().views().property_grid().box(13);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(box.mapToGlobal(QPoint(5, 5))));
        QApplication::sendEvent(&box, &enter);
        QCOMPARE(editor.window().status_line().pointer_text(), QString("Properties: byte 13 (row 3, column 1)"));
        leave(box);
        QCOMPARE(editor.window().status_line().pointer_text(), QString());
    }

    void WhatLiesUnderThePointerFollowsAChangeThereWithoutAMove() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        auto& status = editor.window().status_line();
        // The selection is set directly in the state. The press then puts tile 300 (0x12C) with
        // sub-palette 5 under the pointer, which the text calls palette 7.
        state.selection.tile = workspace::TileNumber{300};
        state.selection.subpalette = 5;
        QWidget& arrange = editor.view("aedit");
        hover(arrange, {0, 0});
        press(arrange, {0, 0});
        release(arrange, {0, 0});
        // No move follows the press, so the text has to be renewed by the change itself.
        QVERIFY2(status.pointer_text().startsWith("Arrange: row 0, column 0: tile 0x12C (300), palette 7"),
                 qPrintable(status.pointer_text()));

        QWidget& strip = editor.view("arrange");
        hover(strip, {0, 0});
        QCOMPARE(status.pointer_text(), QString("Arrangements: arrangement 0x000 (0)"));
        // One step scrolls the strip by a column of four while the pointer stays where it was, so
        // arrangement 4 takes the place of 0 under it.
        editor.window().views().arrangements_strip().scroll_bar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(status.pointer_text(), QString("Arrangements: arrangement 0x004 (4)"));
    }
};

QTEST_MAIN(StatusBarTest)
#include "status_bar_test.moc"
