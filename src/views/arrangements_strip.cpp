/*
 * Draws a window of whole columns onto the arrangements and answers which arrangement lies where
 * in it. Arrangement numbers run down a column before moving to the next, and the scroll position
 * counts columns, not arrangements or pixels. Drawing and hit testing both go through
 * arrangement_at, and strip_cell is its inverse, so a change to the numbering has to be made in
 * both.
 */
#include "views/arrangements_strip.hpp"

#include "views/tilemap_entry_drawing.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::views {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::kArrangementSide;

namespace {

// Entries inside an arrangement touch each other, so their pitch has no gap; only
// kArrangementsStripPitch includes one.
constexpr int kEntryPitch = workspace::kTileSide * kArrangementsStripScale;

// With scroll 2, column 1 and row 3 this gives (2 + 1) * 4 + 3 = 15.
ArrangementNumber arrangement_at(int scroll, int strip_column, int strip_row) {
    return ArrangementNumber{(scroll + strip_column) * kArrangementsStripRows + strip_row};
}

}  // namespace

void render_arrangements_strip(const workspace::EditorState& state, ArrangementsStripBuffer& buffer) {
    const workspace::Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    PixelSurface surface = buffer.surface();
    surface.fill(workspace::DisplayColour{0});
    for (int strip_row = 0; strip_row < kArrangementsStripRows; ++strip_row) {
        for (int strip_column = 0; strip_column < kArrangementsStripColumns; ++strip_column) {
            const ArrangementNumber a = arrangement_at(state.selection.arrangement_scroll, strip_column, strip_row);
            for (int r = 0; r < kArrangementSide; ++r) {
                for (int c = 0; c < kArrangementSide; ++c) {
                    // The first term places the arrangement on the strip, the second the entry
                    // within the arrangement.
                    const ClientPoint top_left{kArrangementsStripPitch * strip_column + kEntryPitch * c,
                                               kArrangementsStripPitch * strip_row + kEntryPitch * r};
                    draw_tilemap_entry(tileset, state.working_palette, tileset.entry(a, CellPosition{r, c}), surface,
                                       top_left, kArrangementsStripScale);
                }
            }
        }
    }
}

ViewUpdate strip_scroll(workspace::EditorState& state, ScrollRequest request, int thumb) {
    // A reference, so the assignment below moves the scroll position in the state itself.
    int& scroll = state.selection.arrangement_scroll;
    scroll = scroll_step(scroll, workspace::kLastArrangementScroll, request, thumb);
    return ViewUpdate::repaint_strip;
}

std::optional<ArrangementNumber> strip_arrangement_at(const workspace::EditorState& state, ClientPoint point) {
    if (!kArrangementsStripSize.contains(point)) return std::nullopt;
    return arrangement_at(state.selection.arrangement_scroll, point.x / kArrangementsStripPitch,
                          point.y / kArrangementsStripPitch);
}

std::optional<ClientRect> strip_cell(const workspace::EditorState& state, ArrangementNumber arrangement) {
    // Undoes arrangement_at: at scroll 2, arrangement 15 is in column 15 / 4 - 2 = 1 and row 15 %
    // 4 = 3. An arrangement scrolled off to the left gives a negative column, one off to the right
    // a column past the last.
    const int strip_column = arrangement.value / kArrangementsStripRows - state.selection.arrangement_scroll;
    if (strip_column < 0 || strip_column >= kArrangementsStripColumns) return std::nullopt;
    const int strip_row = arrangement.value % kArrangementsStripRows;
    // The cell leaves out the gap line, although strip_arrangement_at counts that line as part of
    // it.
    constexpr int kCellSide = kArrangementsStripPitch - 1;
    return ClientRect{{kArrangementsStripPitch * strip_column, kArrangementsStripPitch * strip_row},
                      {kCellSide, kCellSide}};
}

ViewUpdate strip_press(workspace::EditorState& state, ClientPoint point) {
    const std::optional<ArrangementNumber> arrangement = strip_arrangement_at(state, point);
    if (!arrangement) return ViewUpdate::nothing;
    // The scroll position stays as it is, since an arrangement that was clicked is already in
    // sight.
    state.selection.arrangement = *arrangement;
    return ViewUpdate::refresh_views;
}

}  // namespace tessaloon::views
