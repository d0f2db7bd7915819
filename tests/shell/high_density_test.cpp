// On a screen with a device pixel ratio of 2 the magnified pictures stay sharp: each buffer
// pixel becomes a square of device pixels of exactly its colour, and fractional pointer
// positions map to the pixel they lie on.
#include <QApplication>
#include <QTest>

#include "shell_fixture.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace views = tessaloon::views;

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void TheScreenHasTwoDevicePixelsToAPixel() {
        EditorWindow editor;
        QCOMPARE(editor.window().devicePixelRatio(), 2.0);
    }

    void EachBufferPixelIsASharpSquareOfDevicePixels_data() {
        QTest::addColumn<int>("zoom");
        for (int k = 1; k <= 4; ++k) {
            QTest::addRow("zoom %d", k) << k;
        }
    }

    void EachBufferPixelIsASharpSquareOfDevicePixels() {
        QFETCH(int, zoom);
        EditorWindow editor;
        editor.hide_marks();
        editor.open_synthetic_image();
        for (int k = 1; k < zoom; ++k) editor.window().run_command(CommandId::zoom_in);
        views::TileEditorBuffer expected;
        views::render_tile_editor(editor.state(), views::Layer::one, expected);

        const QImage shown = editor.view("edit1").grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int square = 2 * zoom;
        QCOMPARE(shown.size(), QSize(64 * square, 64 * square));
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                QCOMPARE(shown.pixel(x, y) & 0x00FFFFFFu, expected.at(x / square, y / square) & 0x00FFFFFFu);
            }
        }
    }

    void APressBetweenWholePixelsActsOnThePixelItLiesOn() {
        EditorWindow editor;
        editor.open_synthetic_image();
        editor.window().run_command(CommandId::zoom_in);
        QWidget& sheet = editor.view("tiles");
        // Tile 33 spans logical x 32..63 and y 32..63 at zoom 2; half a logical pixel is one
        // device pixel.
        for (const QPointF at : {QPointF(32.0, 32.0), QPointF(63.5, 63.5), QPointF(31.5, 32.0)}) {
            QMouseEvent pressed(QEvent::MouseButtonPress, at, sheet.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
            QApplication::sendEvent(&sheet, &pressed);
            QMouseEvent released(QEvent::MouseButtonRelease, at, sheet.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                 Qt::NoModifier);
            QApplication::sendEvent(&sheet, &released);
            QCOMPARE(editor.state().selection.tile.value, at.x() < 32 ? 32 : 33);
        }
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_test.moc"
