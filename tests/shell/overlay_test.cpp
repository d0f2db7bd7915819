// The selection marks and the grid: drawn over the pictures by the window, in black and white,
// at every zoom factor; with both off the pictures are exactly the renders.
#include <QTest>

#include "shell_fixture.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace views = tessaloon::views;

namespace {

// Colours are 0xRRGGBB with the top byte clear, the form render_at brings the renders into, so
// both can be compared directly.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A picture as the screen shows it, with the render it must show around the marks.
struct Shown {
    // Row by row from the top left, in screen pixels; width is the zoomed width of the view, not
    // that of the render.
    std::vector<std::uint32_t> pixels;
    int width;
    int zoom;

    // Does no range check: x must lie below width, or the pixel of a following row is returned.
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

Shown shown(EditorWindow& editor, const char* name, int zoom) {
    QWidget& view = editor.view(name);
    return {tessaloon::testing::shown_pixels(view), view.width(), zoom};
}

// Maps a screen pixel back to the client pixel it enlarges. At zoom 3, screen column 7 belongs to
// client column 2, as 7 / 3 is 2. The top byte is masked off because only the colour is compared.
template <typename Buffer>
std::uint32_t render_at(const Buffer& buffer, const Shown& picture, int x, int y) {
    return buffer.at(x / picture.zoom, y / picture.zoom) & 0x00FFFFFF;
}

// Where a screen pixel lies relative to a marked cell of k × k screen pixels per client pixel.
enum class Ring { outside, white, black, inside };

// Works from the outside in, each ring being one client pixel wide. For a cell at client x 16, 16
// wide, at zoom 2, the cell covers screen columns 32 to 63: white are 32, 33, 62 and 63, black are
// 34, 35, 60 and 61, and 36 to 59 lie inside.
Ring ring_of(int x, int y, views::ClientRect cell, int zoom) {
    const QRect outer(cell.top_left.x * zoom, cell.top_left.y * zoom, cell.size.width * zoom, cell.size.height * zoom);
    if (!outer.contains(x, y)) return Ring::outside;
    if (!outer.adjusted(zoom, zoom, -zoom, -zoom).contains(x, y)) return Ring::white;
    if (!outer.adjusted(2 * zoom, 2 * zoom, -2 * zoom, -2 * zoom).contains(x, y)) return Ring::black;
    return Ring::inside;
}

// Every pixel is the render's except the mark's two rings.
template <typename Buffer>
void check_mark(const Shown& picture, const Buffer& render, views::ClientRect cell) {
    const int height = int(picture.pixels.size()) / picture.width;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // A failed QCOMPARE returns from this helper only. The test is marked as failed but
            // goes on to its next picture.
            switch (ring_of(x, y, cell, picture.zoom)) {
            case Ring::white: QCOMPARE(picture.at(x, y), kWhite); break;
            case Ring::black: QCOMPARE(picture.at(x, y), kBlack); break;
            default: QCOMPARE(picture.at(x, y), render_at(render, picture, x, y));
            }
        }
    }
}

}  // namespace

class OverlayTest : public QObject {
    Q_OBJECT

private slots:
    // The rows shared by the tests that run at each zoom. Qt Test does not run a slot ending in
    // _data as a test of its own; the two functions named after their tests pass the call on.
    void zoom_data() {
        QTest::addColumn<int>("zoom");
        for (int k = 1; k <= 4; ++k) {
            QTest::addRow("zoom %d", k) << k;
        }
    }

    void TheCurrentTileColourAndArrangementAreOutlined_data() { zoom_data(); }
    void TheCurrentTileColourAndArrangementAreOutlined() {
        QFETCH(int, zoom);
        EditorWindow editor;
        editor.open_synthetic_image();
        // The window starts at zoom 1 and each command adds one step, so zoom 4 takes three runs.
        for (int k = 1; k < zoom; ++k) editor.window().run_command(CommandId::zoom_in);
        auto& state = editor.state();
        state.selection.tile = tessaloon::workspace::TileNumber{37};
        state.selection.colour = 11;
        state.selection.arrangement_scroll = 2;
        state.selection.arrangement = tessaloon::workspace::ArrangementNumber{13};  // column 1, row 1
        // The selection was written straight into the state, so the window has to be told to draw
        // again.
        editor.window().refresh_views();

        auto sheet = std::make_unique<views::TileSheetBuffer>();
        views::render_tile_sheet(state, *sheet);
        check_mark(shown(editor, "tiles", zoom), *sheet, views::tile_sheet_cell(state.selection.tile));

        views::PaletteStripBuffer strip;
        views::render_palette_strip(state, strip);
        check_mark(shown(editor, "pal", zoom), strip, views::palette_strip_swatch(11));

        auto arrangements = std::make_unique<views::ArrangementsStripBuffer>();
        views::render_arrangements_strip(state, *arrangements);
        // strip_cell gives no cell for an arrangement out of view, and the result is dereferenced
        // here, so arrangement 13 must be visible at scroll position 2.
        check_mark(shown(editor, "arrange", zoom), *arrangements,
                   *views::strip_cell(state, state.selection.arrangement));
    }

    void AnArrangementScrolledOutOfViewIsNotMarked() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Only the scroll position changes; the selected arrangement stays where it was and so
        // falls outside the visible part. No pixel may then differ from the render.
        editor.state().selection.arrangement_scroll = 100;
        editor.window().refresh_views();
        auto arrangements = std::make_unique<views::ArrangementsStripBuffer>();
        views::render_arrangements_strip(editor.state(), *arrangements);
        const Shown picture = shown(editor, "arrange", 1);
        for (int y = 0; y < 131; ++y) {
            for (int x = 0; x < 494; ++x) {
                QCOMPARE(picture.at(x, y), render_at(*arrangements, picture, x, y));
            }
        }
    }

    void TheGridLinesAreBlackAndWhitePixelsOnEachBoundary_data() { zoom_data(); }
    void TheGridLinesAreBlackAndWhitePixelsOnEachBoundary() {
        QFETCH(int, zoom);
        EditorWindow editor;
        editor.hide_marks();
        editor.open_synthetic_image();
        for (int k = 1; k < zoom; ++k) editor.window().run_command(CommandId::zoom_in);
        editor.window().run_command(CommandId::show_grid);

        views::TileEditorBuffer render;
        views::render_tile_editor(editor.state(), views::Layer::one, render);
        const Shown picture = shown(editor, "edit1", zoom);
        // Lines are one screen pixel thick at any zoom and lie on tile boundaries. At zoom 2 they
        // fall on 16, 32 and so on up to 112 of 128 pixels; the edge at 0 is left out.
        const auto on_line = [&](int p) { return p > 0 && p % (8 * zoom) == 0; };
        int white = 0;
        int black = 0;
        for (int y = 0; y < 64 * zoom; ++y) {
            for (int x = 0; x < 64 * zoom; ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                if (on_line(x) || on_line(y)) {
                    QVERIFY2(pixel == kBlack || pixel == kWhite, qPrintable(QString("%1,%2").arg(x).arg(y)));
                    white += pixel == kWhite;
                    black += pixel == kBlack;
                } else {
                    QCOMPARE(pixel, render_at(render, picture, x, y));
                }
            }
        }
        // Half and half, whatever colours lie beneath.
        QVERIFY(white > 0 && black > 0);
        // Seven lines each way with 49 shared crossings make 847 grid pixels at zoom 1. That is
        // odd, so black and white cannot match exactly; a difference of up to one line's length is
        // accepted.
        QVERIFY(std::abs(white - black) <= 64 * zoom);
    }

    void WithMarksAndGridOffThePicturesAreTheRendersAgain() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Two runs switch the grid on and off again, which shows that it leaves nothing behind.
        // The marks are on at the start, so one run of show_selection turns them off.
        editor.window().run_command(CommandId::show_grid);
        editor.window().run_command(CommandId::show_grid);
        editor.window().run_command(CommandId::show_selection);
        auto sheet = std::make_unique<views::TileSheetBuffer>();
        views::render_tile_sheet(editor.state(), *sheet);
        const Shown picture = shown(editor, "tiles", 1);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 512; ++x) {
                QCOMPARE(picture.at(x, y), render_at(*sheet, picture, x, y));
            }
        }
    }
};

QTEST_MAIN(OverlayTest)
#include "overlay_test.moc"
