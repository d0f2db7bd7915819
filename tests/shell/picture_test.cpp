// Every picture view shows its render 1:1 from the client origin.
#include <QTest>

#include "shell_fixture.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"

using tessaloon::testing::EditorWindow;
namespace views = tessaloon::views;

namespace {

// The top-left `width` columns of each row of a render, as the view must show them.
template <typename Buffer>
std::vector<std::uint32_t> shown_part(const Buffer& buffer, int width) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < Buffer::kHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped, so the expected values carry only the low 24 bits, in row
            // order from the top left.
            pixels.push_back(buffer.at(x, y) & 0x00FFFFFF);
        }
    }
    return pixels;
}

// Renders the editor's current state into a fresh buffer and compares it with what the named view
// shows. The vectors must agree in length too, so the view has to show exactly width times kHeight
// pixels. QVERIFY2 returns only from this helper, so after a mismatch the test goes on to the next
// view and one run can report several, each by its name.
template <typename Buffer, typename Render>
void check_view_shows_its_render(EditorWindow& editor, const char* name, int width, Render render) {
    auto buffer = std::make_unique<Buffer>();
    render(editor.state(), *buffer);
    QVERIFY2(tessaloon::testing::shown_pixels(editor.view(name)) == shown_part(*buffer, width), name);
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void EachPictureViewShowsItsWholeRenderPixelForPixel() {
        EditorWindow editor;
        editor.hide_marks();
        editor.open_synthetic_image();
        auto& state = editor.state();
        state.selection.tile = tessaloon::workspace::TileNumber{37};
        state.selection.arrangement = tessaloon::workspace::ArrangementNumber{9};
        state.selection.arrangement_scroll = 3;
        editor.window().lists().subpalette_list().setCurrentIndex(1);

        check_view_shows_its_render<views::TileSheetBuffer>(editor, "tiles", 512, views::render_tile_sheet);
        // The tile editor's render also takes a layer, so a lambda fixes it to fit the
        // two-argument call made by the helper.
        check_view_shows_its_render<views::TileEditorBuffer>(
            editor, "edit1", 64, [](const auto& s, auto& b) { views::render_tile_editor(s, views::Layer::one, b); });
        check_view_shows_its_render<views::TileEditorBuffer>(
            editor, "edit2", 64, [](const auto& s, auto& b) { views::render_tile_editor(s, views::Layer::two, b); });
        check_view_shows_its_render<views::PaletteStripBuffer>(editor, "pal", 128, views::render_palette_strip);
        // The strip's sixteenth column lies beyond its client area and is never seen.
        check_view_shows_its_render<views::ArrangementsStripBuffer>(editor, "arrange", 494,
                                                                    views::render_arrangements_strip);
        check_view_shows_its_render<views::ArrangeEditorBuffer>(editor, "aedit", 67, views::render_arrange_editor);
    }
};

// Supplies main(), which runs the private slots as tests. The class is declared in a .cpp file, so
// its moc output has to be included here for Q_OBJECT to link.
QTEST_MAIN(PictureTest)
#include "picture_test.moc"
