/*
 * Checks that magnifying a view changes only its scale, never what a press means. A table lists
 * each view's size and hit test, and the parameterised tests run every view at every factor.
 * Screen points are converted back to actual size before the hit test, so the views themselves
 * need no knowledge of the zoom. Separate tests cover stepping the factor and forcing a stored one
 * into range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/property_grid.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "views/zoom.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {
namespace {

// One view's client area and which of its cells lies under a point: a number per cell, or -1
// off the view.
struct ZoomedView {
    // Becomes part of the generated test name, so it must be unique and limited to letters, digits
    // and underscores.
    const char* name;
    ClientSize size;
    // Takes the editor state because the arrangements strip's answer depends on scrolling. The
    // other entries ignore it.
    std::function<int(const workspace::EditorState&, ClientPoint)> cell_at;
};

int number_or_off(std::optional<int> cell) { return cell.value_or(-1); }
// Multiplying the row by 8 keeps numbers distinct for grids of up to eight columns. A four-column
// grid leaves gaps in the numbering, which does no harm since the numbers are only compared.
int cell_number(std::optional<workspace::CellPosition> cell) { return cell ? cell->row * 8 + cell->column : -1; }

// The list is built on the first call and then kept, so the suite's generator and the running
// tests can both index it, and the returned reference stays valid.
const std::vector<ZoomedView>& zoomed_views() {
    static const std::vector<ZoomedView> views{
        {"tiles", kTileSheetSize,
         [](const auto&, ClientPoint p) {
             const auto tile = tile_sheet_tile_at(p);
             return tile ? tile->value : -1;
         }},
        {"edit1", kTileEditorSize, [](const auto&, ClientPoint p) { return cell_number(tile_editor_pixel_at(p)); }},
        {"pal", kPaletteStripSize,
         [](const auto&, ClientPoint p) { return number_or_off(palette_strip_colour_at(p)); }},
        {"arrange", kArrangementsStripSize,
         [](const auto& state, ClientPoint p) {
             const auto arrangement = strip_arrangement_at(state, p);
             return arrangement ? arrangement->value : -1;
         }},
        {"aedit", kArrangeEditorSize,
         [](const auto&, ClientPoint p) { return cell_number(arrange_editor_cell_at(p)); }},
        {"cedit", kPropertyGridSize, [](const auto&, ClientPoint p) { return number_or_off(property_box_at(p)); }},
    };
    return views;
}

// The corners of a view, its first and last pixels, and the points just outside each edge.
std::vector<ClientPoint> edges_of(ClientSize size) {
    // The last pixel inside is one less than the size. The size itself is already the first
    // position outside.
    const int right = size.width - 1;
    const int bottom = size.height - 1;
    return {
        {0, 0},  {right, 0},      {0, bottom},      {right, bottom}, {size.width / 2, 0},  {0, bottom / 2},     {-1, 0},
        {0, -1}, {size.width, 0}, {0, size.height}, {-1, -1},        {size.width, bottom}, {right, size.height}};
}

// The parameter is an index into zoomed_views() followed by a whole-number factor. Passing the
// index keeps the std::function entries out of the test parameters.
class ZoomMapping : public ::testing::TestWithParam<std::tuple<std::size_t, int>> {
protected:
    const ZoomedView& view() const { return zoomed_views()[std::get<0>(GetParam())]; }
    ZoomFactor zoom() const { return ZoomFactor{std::get<1>(GetParam())}; }

    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();
};

// At factor k the k × k screen pixels at (k·x, k·y) all act as the press at (x, y) at factor 1,
// and the squares just outside an edge stay outside.
TEST_P(ZoomMapping, EveryScreenPixelOfAMagnifiedPointActsAsThatPointAtActualSize) {
    // A nonzero scroll makes the strip's numbers start away from 0, so a hit test that ignored the
    // state would not go unnoticed by accident of the default position.
    state->selection.arrangement_scroll = 17;
    for (const ClientPoint point : edges_of(view().size)) {
        const int expected = view().cell_at(*state, point);
        // Confirms first that the chosen point gives a cell exactly when it is inside the view, so
        // the comparisons below have a sound expected value.
        EXPECT_EQ(expected >= 0, view().size.contains(point));
        const ClientPoint corner = zoomed(point, zoom());
        for (int dy = 0; dy < zoom().value; ++dy) {
            for (int dx = 0; dx < zoom().value; ++dx) {
                const ClientPoint screen{corner.x + dx, corner.y + dy};
                // Points left of or above the view need division that rounds down. At factor 4 the
                // point -1 covers screen positions -4 to -1, and rounding toward zero would turn
                // -3 into 0, which is inside.
                ASSERT_EQ(unzoomed(screen, zoom()), point) << screen.x << "," << screen.y;
                EXPECT_EQ(view().cell_at(*state, unzoomed(screen, zoom())), expected)
                    << "screen point " << screen.x << "," << screen.y;
            }
        }
    }
}

TEST_P(ZoomMapping, TheMagnifiedViewCoversExactlyTheMagnifiedClientArea) {
    const ClientSize shown = zoomed(view().size, zoom());
    EXPECT_EQ(shown, (ClientSize{view().size.width * zoom().value, view().size.height * zoom().value}));
    // With a 64-pixel side at factor 3 the view is 192 wide: screen position 191 maps back to 63,
    // the last pixel, and 192 maps to 64, just outside.
    EXPECT_EQ(unzoomed(ClientPoint{shown.width - 1, shown.height - 1}, zoom()),
              (ClientPoint{view().size.width - 1, view().size.height - 1}));
    EXPECT_FALSE(view().size.contains(unzoomed(ClientPoint{shown.width, shown.height - 1}, zoom())));
    EXPECT_FALSE(view().size.contains(unzoomed(ClientPoint{shown.width - 1, shown.height}, zoom())));
}

// Range leaves out its end value, so the factors are 1 to 4. With six views that makes 24 cases,
// named in the style of "tiles_at_1".
INSTANTIATE_TEST_SUITE_P(EveryViewAtEveryFactor, ZoomMapping,
                         ::testing::Combine(::testing::Range(std::size_t{0}, zoomed_views().size()),
                                            ::testing::Range(1, 5)),
                         [](const ::testing::TestParamInfo<ZoomMapping::ParamType>& case_info) {
                             return std::string(zoomed_views()[std::get<0>(case_info.param)].name) + "_at_" +
                                    std::to_string(std::get<1>(case_info.param));
                         });

TEST(ZoomFactorTest, StepsStayWithinOneToFour) {
    // Each step changes the factor by one, and stepping past either end returns the limit
    // unchanged instead of wrapping round.
    EXPECT_EQ(zoomed_in(kActualSize), ZoomFactor{2});
    EXPECT_EQ(zoomed_in(ZoomFactor{3}), kLargestZoom);
    EXPECT_EQ(zoomed_in(kLargestZoom), kLargestZoom);
    EXPECT_EQ(zoomed_out(kLargestZoom), ZoomFactor{3});
    EXPECT_EQ(zoomed_out(ZoomFactor{2}), kActualSize);
    EXPECT_EQ(zoomed_out(kActualSize), kActualSize);
}

TEST(ZoomFactorTest, AStoredFactorOutsideTheRangeBecomesTheNearestAllowed) {
    struct Case {
        int stored;
        int factor;
    };
    // Stored values may be any integer, including negative ones: -7 and 0 become 1, 1000 becomes
    // 4, and values already in range are kept.
    for (const Case c : {Case{-7, 1}, Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{1000, 4}}) {
        EXPECT_EQ(clamped_zoom(c.stored).value, c.factor) << "stored " << c.stored;
    }
}

}  // namespace
}  // namespace tessaloon::views
