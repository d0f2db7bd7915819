// The main window's layout: each view's exact client size, where the frames sit relative to
// each other, the lists and labels, and that nothing follows a resize.
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "shell/frame_metrics.hpp"
#include "shell_fixture.hpp"

using tessaloon::shell::kFrameExtraHeight;
using tessaloon::shell::kFrameExtraWidth;
using tessaloon::shell::kScrollBarHeight;
using tessaloon::testing::EditorWindow;

namespace {

// What a frame adds to the width and height of its client area. The tiles frame, with a client
// area of 512 by 256, is W + 512 wide and H + 256 high.
constexpr int W = kFrameExtraWidth;
constexpr int H = kFrameExtraHeight;

QRect outer(const EditorWindow& editor, const char* name) { return editor.frame(name).geometry(); }

// One past the right edge and one past the bottom edge, as the layout's formulas count them.
int right_of(const QRect& r) { return r.x() + r.width(); }
// QRect::right() and bottom() give the last pixel inside: for a rectangle at 0 that is 10 wide,
// right() is 9 but right_of is 10. Only the latter equals the x of a neighbour that touches it.
int bottom_of(const QRect& r) { return r.y() + r.height(); }

}  // namespace

// Each test function builds its own EditorWindow, so a dragged frame or a resized window does not
// carry over to the next.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Places are those of the outer frames, while sizes are those of the client areas inside them.
    // Each place is written out as a sum of the frames before it, so a change to one client size
    // also shifts the rows to its right or below.
    void EachViewHasItsClassTitlePlaceAndClientSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QSize>("client");
        QTest::newRow("tiles") << "tiles"
                               << "Tiles" << QPoint(0, 0) << QSize(512, 256);
        QTest::newRow("arrange") << "arrange"
                                 << "Arrangements" << QPoint(0, H + 256) << QSize(494, 131);
        QTest::newRow("edit1") << "edit1"
                               << "Layer 1" << QPoint(W + 512, 105) << QSize(64, 64);
        // Layer 1 starts at W + 512 and is W + 64 wide, which gives 2 * W + 576.
        QTest::newRow("edit2") << "edit2"
                               << "Layer 2" << QPoint(2 * W + 576, 105) << QSize(64, 64);
        QTest::newRow("pal") << "pal"
                             << "Palette" << QPoint(W + 512, H + 169) << QSize(128, 32);
        // The column adds up downwards: Layer 1 ends at 105 + 64 + H = H + 169, where the palette
        // starts, and the palette ends 32 + H further down, at 2 * H + 201.
        QTest::newRow("pedit") << "pedit"
                               << "Palette Edit" << QPoint(W + 512, 2 * H + 201) << QSize(129, 48);
        // Counted from the Properties frame on its left, not from the layers above: W + 494 + 80 +
        // W = 2 * W + 574.
        QTest::newRow("aedit") << "aedit"
                               << "Arrange" << QPoint(2 * W + 574, 3 * H + 249) << QSize(67, 67);
        QTest::newRow("cedit") << "cedit"
                               << "Properties" << QPoint(W + 494, 3 * H + 249) << QSize(80, 80);
    }

    void EachViewHasItsClassTitlePlaceAndClientSize() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QPoint, at);
        QFETCH(QSize, client);
        EditorWindow editor;
        const auto& frame = editor.frame(qPrintable(name));
        QCOMPARE(frame.windowTitle(), title);
        QCOMPARE(frame.pos(), at);
        QCOMPARE(editor.view(qPrintable(name)).size(), client);
        // The strip's scroll bar sits below its client area, inside the frame.
        const int scroll_bar = name == "arrange" ? kScrollBarHeight : 0;
        // Only the strip's frame is higher than client plus H, so its outer height is 131 + H +
        // kScrollBarHeight.
        QCOMPARE(frame.size(), client + QSize(W, H + scroll_bar));
    }

    void ViewsFitTogetherEdgeToEdge() {
        EditorWindow editor;
        const QRect tiles = outer(editor, "tiles");
        const QRect strip = outer(editor, "arrange");
        const QRect layer1 = outer(editor, "edit1");
        const QRect layer2 = outer(editor, "edit2");
        const QRect palette = outer(editor, "pal");
        const QRect colours = outer(editor, "pedit");
        const QRect arrange = outer(editor, "aedit");
        const QRect properties = outer(editor, "cedit");
        QCOMPARE(layer1.x(), right_of(tiles));
        QCOMPARE(layer2.x(), right_of(layer1));
        QCOMPARE(palette.y(), bottom_of(layer1));
        QCOMPARE(colours.y(), bottom_of(palette));
        QCOMPARE(properties.y(), bottom_of(colours));
        QCOMPARE(arrange.y(), bottom_of(colours));
        QCOMPARE(properties.x(), right_of(strip));
        QCOMPARE(arrange.x(), right_of(properties));
        // The bottom row is laid out from the strip's width and the top row from that of the
        // tiles, so the two columns do not line up: 2 * W + 574 against 2 * W + 576.
        QCOMPARE(arrange.x(), layer2.x() - 2);
        QCOMPARE(strip.y(), bottom_of(tiles));

        const QSize client = tessaloon::shell::MainWindow::normal_client_size();
        QCOMPARE(editor.window().client_area().size(), client);
        // Layer 2 ends at 2 * W + 576 + 64 + W = 3 * W + 640, which sets the width of the whole
        // client area.
        QCOMPARE(client.width(), right_of(layer2));
        QCOMPARE(client.height(), bottom_of(strip));
        // The Arrange frame ends at 2 * W + 574 + 67 + W = 3 * W + 641, one pixel past the client
        // area. This overlap is part of the expected layout.
        QCOMPARE(right_of(arrange), client.width() + 1);
    }

    void ListsAndLabelsStandAtTheirPlacesWithTheirStartUpItems() {
        EditorWindow editor;
        auto& lists = editor.window().lists();
        // Places are relative to each list's parent widget, and the ids are read back from the
        // "controlId" property.
        const struct {
            QComboBox* list;
            int id;
            QPoint at;
            int width;
        } expected[] = {
            {&lists.tileset_list(), 3, {520, 20}, 132},
            {&lists.palette_list(), 6, {597, 50}, 55},
            {&lists.subpalette_list(), 7, {597, 80}, 55},
        };
        for (const auto& e : expected) {
            QCOMPARE(e.list->property("controlId").toInt(), e.id);
            QCOMPARE(e.list->pos(), e.at);
            QCOMPARE(e.list->width(), e.width);
            QVERIFY(!e.list->isEditable());
        }

        QCOMPARE(lists.tileset_list().count(), 20);
        QCOMPARE(lists.tileset_list().itemText(0), QString("0 - Underworld"));
        QCOMPARE(lists.tileset_list().itemText(9), QString("9 - Quorath"));
        QCOMPARE(lists.tileset_list().itemText(19), QString("19 - Caves 2"));
        QCOMPARE(lists.tileset_list().currentIndex(), 0);
        // This test opens no image, and the palette list is expected to be empty in that state.
        QCOMPARE(lists.palette_list().count(), 0);
        QStringList subpalettes;
        for (int i = 0; i < lists.subpalette_list().count(); ++i) {
            subpalettes << lists.subpalette_list().itemText(i);
        }
        QCOMPARE(subpalettes, QStringList({"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(lists.subpalette_list().currentIndex(), 0);

        QMap<QString, QPoint> labels;
        // The search stops at direct children, so a label nested inside a view's frame could not
        // take the place of one of these. A label that is absent reads as QPoint(0, 0) below and
        // fails its comparison.
        for (const QLabel* label : editor.window().client_area().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            labels[label->text()] = label->pos();
        }
        QCOMPARE(labels.value("Tileset"), QPoint(520, 3));
        QCOMPARE(labels.value("Palette"), QPoint(520, 50));
        QCOMPARE(labels.value("Subpalette"), QPoint(520, 80));
    }

    void ResizingTheWindowMovesNoViewOrList() {
        EditorWindow editor;
        // Geometry is relative to the client area, so a move of the whole window on the screen
        // would not count as a change.
        QList<QPair<const QWidget*, QRect>> before;
        for (const QWidget* child : editor.window().client_area().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            before.append({child, child->geometry()});
        }
        for (const QSize size : {QSize(400, 300), QSize(1600, 1000)}) {
            editor.window().resize(size);
            // A window system may apply a resize later, so the size is polled before the children
            // are looked at. Otherwise they could be compared before the resize had reached them.
            QTRY_COMPARE(editor.window().size(), size);
            for (const auto& [child, geometry] : before) {
                QCOMPARE(child->geometry(), geometry);
            }
        }
    }

    void AViewIsDraggedByItsCaptionAndStaysWhereItIsDropped() {
        EditorWindow editor;
        auto& frame = editor.frame("pal");
        const QPoint start = frame.pos();
        // In the frame's own coordinates: below the top border by 5 pixels, which lies on the
        // caption.
        const QPoint caption(30, tessaloon::shell::kFrameBorder + 5);
        QTest::mousePress(&frame, Qt::LeftButton, {}, caption);
        QTest::mouseMove(&frame, caption + QPoint(-40, 25));
        // The point is relative to the frame, which may have moved already. The position expected
        // next is a single shift by (-40, 25), so the release must not add a second one.
        QTest::mouseRelease(&frame, Qt::LeftButton, {}, caption + QPoint(-40, 25));
        QCOMPARE(frame.pos(), start + QPoint(-40, 25));

        // A press on the client area is the view's own; the frame does not move.
        QWidget& view = editor.view("pal");
        // Qt passes a mouse event that a widget ignores on to its parent, so a press the view left
        // unhandled could reach the frame and start a drag.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&view, QPoint(60, 20));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(frame.pos(), start + QPoint(-40, 25));
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
