// The View menu: zoom, the selection marks, the grid and resetting the views' positions, each
// kept in the editor's settings file and restored at start-up.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include "shell/frame_metrics.hpp"
#include "shell/menu_bar.hpp"
#include "shell/settings.hpp"
#include "shell_fixture.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
using tessaloon::testing::move_over;
using tessaloon::testing::press;
using tessaloon::testing::release;
namespace views = tessaloon::views;
namespace workspace = tessaloon::workspace;

namespace {

// What a frame adds to its client's width and height. The expected places below are built from
// these, so they follow a change in the frame metrics.
constexpr int W = tessaloon::shell::kFrameExtraWidth;
constexpr int H = tessaloon::shell::kFrameExtraHeight;

QAction& action(EditorWindow& editor, CommandId id) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), id);
}

// Goes back to factor 1 first, so the result does not depend on the factor before the call. Factor
// 3 then takes two steps and factor 1 takes none.
void zoom_to(EditorWindow& editor, int factor) {
    editor.window().run_command(CommandId::actual_size);
    for (int k = 1; k < factor; ++k) {
        editor.window().run_command(CommandId::zoom_in);
    }
}

// `at` is the corner of the whole frame within the client area, while `client` is the size of the
// view inside, without border, caption or scroll bar. Both are for factor 1, and the tests
// multiply them.
struct Placed {
    const char* name;
    QPoint at;
    QSize client;
};

// Each frame's outer corner and client size at zoom 1, as the layout places them.
const Placed kLayout[] = {
    {"tiles", {0, 0}, {512, 256}},
    {"arrange", {0, H + 256}, {494, 131}},
    {"edit1", {W + 512, 105}, {64, 64}},
    {"edit2", {2 * W + 576, 105}, {64, 64}},
    {"pal", {W + 512, H + 169}, {128, 32}},
    {"pedit", {W + 512, 2 * H + 201}, {129, 48}},
    {"aedit", {2 * W + 574, 3 * H + 249}, {67, 67}},
    {"cedit", {W + 494, 3 * H + 249}, {80, 80}},
};

// Lists the shortcuts in the action's own order. PortableText keeps the result the same on each
// platform and in each language, and an action with no shortcut gives an empty string, shown as
// "[]" below.
QString key_text(const QAction& action) {
    QStringList keys;
    for (const QKeySequence& key : action.shortcuts()) {
        keys << key.toString(QKeySequence::PortableText);
    }
    return keys.join(" ");
}

}  // namespace

class ViewMenuTest : public QObject {
    Q_OBJECT

private slots:
    void TheViewMenuHoldsZoomMarksGridSubpalettesAndResetInOrder() {
        EditorWindow editor;
        // The View menu is found by its place, third in the bar, so a menu inserted before it
        // breaks this test.
        QMenu* view = editor.window().menuBar()->actions()[2]->menu();
        QVERIFY(view != nullptr);
        QStringList items;
        for (const QAction* a : view->actions()) {
            // The text keeps its & marks, so the comparison covers the access keys as well as the
            // wording, the shortcuts and the order.
            items << (a->isSeparator() ? QString("-") : a->text() + " [" + key_text(*a) + "]");
        }
        QCOMPARE(items, QStringList({"Zoom &In [Ctrl++ Ctrl+=]", "Zoom &Out [Ctrl+-]", "&Actual Size [Ctrl+0]", "-",
                                     "Show &Selection []", "Show &Grid []", "Show All Su&bpalettes []",
                                     "Show &Unused Tiles []", "&Paint in Arrange []", "-", "&Reset View Positions []",
                                     "-", "Import &Messages []"}));
        QVERIFY(action(editor, CommandId::show_selection).isCheckable());
        QVERIFY(action(editor, CommandId::show_grid).isCheckable());
    }

    void AFreshSettingsFileMeansActualSizeSelectionShownAndNoGrid() {
        EditorWindow editor;
        QCOMPARE(editor.window().view_options().zoom().value, 1);
        QVERIFY(action(editor, CommandId::show_selection).isChecked());
        QVERIFY(!action(editor, CommandId::show_grid).isChecked());
        // Factor 1 is the lowest, so there is nothing to zoom out to.
        QVERIFY(!action(editor, CommandId::zoom_out).isEnabled());
        QVERIFY(action(editor, CommandId::zoom_in).isEnabled());
        // Nothing is written until the user changes something.
        QVERIFY(!std::filesystem::exists(editor.settings_file()));
    }

    void ZoomingStepsThroughOneToFourAndActualSizeGoesBack() {
        EditorWindow editor;
        // The second 4 checks that a further step at the largest factor changes nothing, even when
        // the command is run directly and not through its disabled menu item.
        for (const int expected : {2, 3, 4, 4}) {
            editor.window().run_command(CommandId::zoom_in);
            QCOMPARE(editor.window().view_options().zoom().value, expected);
        }
        QVERIFY(!action(editor, CommandId::zoom_in).isEnabled());
        editor.window().run_command(CommandId::zoom_out);
        QCOMPARE(editor.window().view_options().zoom().value, 3);
        QVERIFY(action(editor, CommandId::zoom_out).isEnabled());
        editor.window().run_command(CommandId::actual_size);
        QCOMPARE(editor.window().view_options().zoom().value, 1);
        QVERIFY(!action(editor, CommandId::zoom_out).isEnabled());
    }

    void EveryPlaceAndClientSizeIsMultipliedByTheFactor_data() {
        QTest::addColumn<int>("factor");
        // One row for each allowed factor. Other data functions in this class call this one to run
        // over the same four.
        for (int k = 1; k <= 4; ++k) {
            QTest::addRow("zoom %d", k) << k;
        }
    }

    void EveryPlaceAndClientSizeIsMultipliedByTheFactor() {
        QFETCH(int, factor);
        EditorWindow editor;
        zoom_to(editor, factor);
        for (const Placed& placed : kLayout) {
            const auto& frame = editor.frame(placed.name);
            QCOMPARE(frame.pos(), placed.at * factor);
            QCOMPARE(editor.view(placed.name).size(), placed.client * factor);
            // Only the arrangements frame holds a scroll bar below its client, which makes that
            // frame taller without changing the size of its view. The bar is magnified along with
            // the rest.
            const int scroll_bar = QString(placed.name) == "arrange" ? tessaloon::shell::kScrollBarHeight : 0;
            QCOMPARE(frame.size(), (placed.client + QSize(W, H + scroll_bar)) * factor);
        }
        QCOMPARE(editor.window().client_area().size(), tessaloon::shell::MainWindow::normal_client_size() * factor);
        // The lists have no frame and are therefore missing from kLayout, but their places must
        // scale in the same way.
        QCOMPARE(editor.window().lists().tileset_list().pos(), QPoint(520, 20) * factor);
        QCOMPARE(editor.window().lists().subpalette_list().pos(), QPoint(597, 80) * factor);
    }

    void APressAtKTimesAPointActsAsThePressAtThatPoint_data() { EveryPlaceAndClientSizeIsMultipliedByTheFactor_data(); }

    void APressAtKTimesAPointActsAsThePressAtThatPoint() {
        QFETCH(int, factor);
        EditorWindow editor;
        editor.open_synthetic_image();
        zoom_to(editor, factor);
        QWidget& sheet = editor.view("tiles");
        // The tile is (y / 16) × 32 + x / 16: the point (100, 40) gives 2 × 32 + 6 = 70, and (511,
        // 255) gives 15 × 32 + 31 = 511. The points (15, 15) and (16, 0) lie on either side of a
        // tile border.
        const struct {
            QPoint at;
            int tile;
        } cases[] = {{{0, 0}, 0}, {{15, 15}, 0}, {{16, 0}, 1}, {{511, 255}, 511}, {{100, 40}, 70}};
        for (const auto& c : cases) {
            // The last screen pixel of the magnified point as well as its first.
            for (const QPoint offset : {QPoint(0, 0), QPoint(factor - 1, factor - 1)}) {
                // At factor 3 the point (16, 0) is pressed at (48, 0) and then at (50, 2), and
                // both must select tile 1.
                press(sheet, c.at * factor + offset);
                release(sheet, c.at * factor + offset);
                QCOMPARE(editor.state().selection.tile.value, c.tile);
            }
        }

        // A stroke across row 5 of Layer 1 paints its eight pixels.
        auto& state = editor.state();
        state.selection.colour = 15;
        // Looks the tile up from the current selection on each call. The presses above leave that
        // on tile 511.
        const auto tile = [&] { return state.workspace.tileset(state.selection.tileset).tile(state.selection.tile); };
        for (int c = 0; c < 8; ++c) {
            // Clears the row first, so that painting colour 15 changes all eight pixels and the
            // record count below does not depend on the image. These direct writes must not show
            // up in the undo history.
            workspace::write_pixel(tile(), {5, c}, 0);
        }
        QWidget& layer1 = editor.view("edit1");
        // y 44 lies in row 5, as 44 / 8 = 5, and x 2 in column 0.
        press(layer1, QPoint(2, 44) * factor);
        // The moves go to x 10, 18 and so on up to 58, one in each of columns 1 to 7, so no pixel
        // depends on filling gaps between moves.
        for (int x = 10; x < 64; x += 8) {
            move_over(layer1, layer1, QPoint(x, 44) * factor);
        }
        // x 64 would be column 8, which the tile does not have, so this move must add no record.
        move_over(layer1, layer1, QPoint(64, 44) * factor);  // just past the right edge
        release(layer1, QPoint(63, 44) * factor);
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(workspace::read_pixel(tile(), {5, c}), 15);
        }
        // The whole stroke is a single undo step holding one record per changed pixel.
        QCOMPARE(state.undo_history.size(), 1);
        QCOMPARE(state.undo_history.record_count(), 8);
    }

    void AWindowOfNormalSizeFollowsTheZoomButNeverOutgrowsTheScreen() {
        EditorWindow editor;
        auto& window = editor.window();
        // The available area leaves out what the desktop reserves, such as panels.
        const QSize screen = window.screen()->availableGeometry().size();
        // Going back to 1 last checks that a window held to the screen's size at a large factor
        // still returns to its normal size.
        for (const int factor : {2, 4, 1}) {
            zoom_to(editor, factor);
            // The status bar's text grows with the zoom, the menu bar's does not.
            const int bars = window.menuBar()->sizeHint().height() + window.statusBar()->sizeHint().height();
            const QSize client = tessaloon::shell::MainWindow::normal_client_size() * factor;
            // The bars add height but no width. boundedTo limits width and height separately, so a
            // window can be cut in one direction and not in the other.
            QCOMPARE(window.size(), (client + QSize(0, bars)).boundedTo(screen));
            QCOMPARE(window.client_area().size(), client);  // scrolled when the window is smaller
        }
    }

    void TheMagnifiedPictureShowsEachRenderPixelAsASquare_data() {
        EveryPlaceAndClientSizeIsMultipliedByTheFactor_data();
    }

    void TheMagnifiedPictureShowsEachRenderPixelAsASquare() {
        QFETCH(int, factor);
        EditorWindow editor;
        // The expected render holds no selection marks or grid, so they have to be off before the
        // view is compared with it.
        editor.hide_marks();
        editor.open_synthetic_image();
        zoom_to(editor, factor);
        views::TileEditorBuffer expected;
        // Renders the same state at its plain 64 × 64 size, so the magnification is left entirely
        // to the view under test.
        views::render_tile_editor(editor.state(), views::Layer::one, expected);
        const std::vector<std::uint32_t> shown = tessaloon::testing::shown_pixels(editor.view("edit1"));
        const int width = 64 * factor;
        QCOMPARE(shown.size(), std::size_t(width) * std::size_t(width));
        for (int y = 0; y < width; ++y) {
            for (int x = 0; x < width; ++x) {
                // Integer division maps a square of screen pixels to one render pixel: at factor
                // 3, x 0 to 2 read column 0 and x 191 reads column 63. The mask drops the top
                // byte, which is zero in the shown pixels.
                QCOMPARE(shown[std::size_t(y * width + x)], expected.at(x / factor, y / factor) & 0x00FFFFFFu);
            }
        }
    }

    void TheSettingsFileKeepsWhatTheViewMenuSet() {
        EditorWindow editor;
        editor.window().run_command(CommandId::zoom_in);
        editor.window().run_command(CommandId::zoom_in);
        // Each command flips its setting: the marks, on by default, go off, and the grid, off by
        // default, comes on.
        editor.window().run_command(CommandId::show_selection);
        editor.window().run_command(CommandId::show_grid);
        QVERIFY(!action(editor, CommandId::show_selection).isChecked());
        QVERIFY(action(editor, CommandId::show_grid).isChecked());
        QSettings file(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
        QCOMPARE(file.value("view/zoom").toInt(), 3);
        QCOMPARE(file.value("view/show_selection").toBool(), false);
        QCOMPARE(file.value("view/show_grid").toBool(), true);
    }

    void StartUpRestoresTheStoredZoomMarksAndGrid() {
        // All three values differ from those of a fresh start, so a window that ignored the file
        // would fail each check.
        EditorWindow editor([] {
            tessaloon::shell::Settings settings;
            settings.set_zoom(views::ZoomFactor{2});
            settings.set_show_selection(false);
            settings.set_show_grid(true);
        });
        QCOMPARE(editor.window().view_options().zoom().value, 2);
        QVERIFY(!action(editor, CommandId::show_selection).isChecked());
        QVERIFY(action(editor, CommandId::show_grid).isChecked());
        // The stored factor must reach the layout at start-up too, with no zoom command run.
        QCOMPARE(editor.frame("edit1").pos(), QPoint(W + 512, 105) * 2);
        QCOMPARE(editor.view("tiles").size(), QSize(1024, 512));
    }

    void ADamagedZoomSettingStartsAtTheNearestAllowedFactor() {
        // A number above the range ends at 4 and one below it at 1. Text that is no number also
        // starts at 1.
        for (const auto& [stored, expected] :
             {std::pair{QVariant(9), 4}, std::pair{QVariant(0), 1}, std::pair{QVariant("large"), 1}}) {
            // The init-capture makes a copy of the structured binding, because not every compiler
            // lets a lambda capture one by name.
            EditorWindow editor([&, stored = stored] {
                // Writes the raw value with QSettings, as a ZoomFactor is not able to stand for
                // text such as "large".
                QSettings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor")
                    .setValue("view/zoom", stored);
            });
            QCOMPARE(editor.window().view_options().zoom().value, expected);
        }
    }

    void ResetViewPositionsPutsDraggedFramesBackAtAnyFactor() {
        EditorWindow editor;
        auto& palette = editor.frame("pal");
        auto& tiles = editor.frame("tiles");
        // A point in the caption, just below the border. The events go to the frame itself and not
        // to its view, since it is the frame that is dragged.
        const QPoint caption(30, tessaloon::shell::kFrameBorder + 5);
        QTest::mousePress(&palette, Qt::LeftButton, {}, caption);
        QTest::mouseMove(&palette, caption + QPoint(-40, 30));
        QTest::mouseRelease(&palette, Qt::LeftButton, {}, caption + QPoint(-40, 30));
        // The place is read back instead of worked out: QTest takes positions relative to the
        // widget, and this widget moves during the drag.
        const QPoint dropped = palette.pos();
        // Makes sure that the drag moved the frame, or the checks after the reset would pass
        // without proving anything.
        QVERIFY(dropped != QPoint(W + 512, H + 169));

        // A dragged frame keeps its place in the layout when the factor changes.
        editor.window().run_command(CommandId::zoom_in);
        QCOMPARE(palette.pos(), dropped * 2);
        QCOMPARE(tiles.pos(), QPoint(0, 0));

        // Reset at factor 2 must restore the place in the layout and not just the one on screen,
        // so the check is repeated after going back to factor 1.
        editor.window().run_command(CommandId::reset_view_positions);
        QCOMPARE(palette.pos(), QPoint(W + 512, H + 169) * 2);
        editor.window().run_command(CommandId::actual_size);
        QCOMPARE(palette.pos(), QPoint(W + 512, H + 169));
    }
};

QTEST_MAIN(ViewMenuTest)
#include "view_menu_test.moc"
