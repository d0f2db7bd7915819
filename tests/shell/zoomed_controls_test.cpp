// The controls around the views at each zoom: the three lists, their labels and the status
// bar are magnified text and all, as the views are, and a window that is not really maximised
// follows the zoom even while Qt believes it is.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "shell_fixture.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;

namespace {

void zoom_to(EditorWindow& editor, int factor) {
    editor.window().run_command(CommandId::actual_size);
    for (int k = 1; k < factor; ++k) editor.window().run_command(CommandId::zoom_in);
}

// The font's size in whichever unit it was given.
qreal font_size(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

QLabel& label(EditorWindow& editor, const QString& text) {
    for (QLabel* found : editor.window().client_area().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (found->text() == text) return *found;
    }
    qFatal("no label %s", qPrintable(text));
}

int status_bar_height(EditorWindow& editor) { return editor.window().statusBar()->sizeHint().height(); }

}  // namespace

class ZoomedControlsTest : public QObject {
    Q_OBJECT

private slots:
    void TheListsTheirLabelsAndTheStatusBarAreMagnifiedByTheFactor_data() {
        QTest::addColumn<int>("factor");
        for (int k = 1; k <= 4; ++k) QTest::addRow("zoom %d", k) << k;
    }

    void TheListsTheirLabelsAndTheStatusBarAreMagnifiedByTheFactor() {
        QFETCH(int, factor);
        EditorWindow editor;
        const qreal text = font_size(QApplication::font());
        const int bar_at_actual_size = status_bar_height(editor);
        const QSize label_at_actual_size = label(editor, "Subpalette").size();
        zoom_to(editor, factor);

        auto& lists = editor.window().lists();
        const struct {
            QComboBox* list;
            QRect at_actual_size;
        } placed[] = {{&lists.tileset_list(), {520, 20, 132, 24}},
                      {&lists.palette_list(), {597, 50, 55, 24}},
                      {&lists.subpalette_list(), {597, 80, 55, 24}}};
        for (const auto& [list, at] : placed) {
            QCOMPARE(list->geometry(), QRect(at.topLeft() * factor, at.size() * factor));
            QCOMPARE(font_size(list->font()), text * factor);
        }
        for (const auto& [name, at] : {std::pair{"Tileset", QPoint(520, 3)}, std::pair{"Palette", QPoint(520, 50)},
                                       std::pair{"Subpalette", QPoint(520, 80)}}) {
            QCOMPARE(label(editor, name).pos(), at * factor);
            QCOMPARE(font_size(label(editor, name).font()), text * factor);
        }
        // Text of k times the size takes about k times the room.
        QVERIFY(label(editor, "Subpalette").width() >= label_at_actual_size.width() * factor * 3 / 4);
        QCOMPARE(font_size(editor.window().statusBar()->font()), text * factor);
        QVERIFY(status_bar_height(editor) >= bar_at_actual_size * factor * 3 / 4);
        QCOMPARE(font_size(editor.window().menuBar()->font()), text);
    }

    void AMaximisedWindowKeepsItsSizeWhateverTheZoom() {
        EditorWindow editor;
        auto& window = editor.window();
        window.showMaximized();
        QTRY_COMPARE(window.frameGeometry().size(), window.screen()->availableGeometry().size());
        const QSize maximised = window.size();
        zoom_to(editor, 2);
        QCOMPARE(window.size(), maximised);
    }

    // Without a window manager nothing maximises the window: it keeps its first size, and the
    // toolkit still reports it maximised. Here a size limit, lifted afterwards, holds it back.
    void AWindowThatIsNotReallyMaximisedFollowsTheZoom() {
        EditorWindow editor;
        auto& window = editor.window();
        window.setMaximumSize(400, 300);
        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QCOMPARE(window.size(), QSize(400, 300));
        QVERIFY(window.isMaximized());

        zoom_to(editor, 1);
        const QSize client = tessaloon::shell::MainWindow::normal_client_size();
        QCOMPARE(window.size(), QSize(client.width(), client.height() + window.menuBar()->sizeHint().height() +
                                                          window.statusBar()->sizeHint().height()));
    }
};

QTEST_MAIN(ZoomedControlsTest)
#include "zoomed_controls_test.moc"
