/*
 * Times redrawing the editor's views into memory after edits to a tile, with no window involved.
 * An editor state is filled with generated data, the tile editor's press, pointer and release
 * handlers change pixels in it, and the views are then rendered from that state into buffers that
 * each benchmark allocates once and reuses. One benchmark repaints after a single click, the other
 * all through a stroke. Both move the colour on between edits, because painting a pixel in the
 * colour it already has would leave nothing to redraw.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "support/generated_bytes.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/property_grid.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "views/view_buffers.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/tile.hpp"

namespace {

using namespace tessaloon;

// An opened image's worth of tile-like graphics, arrangements using every palette number,
// property bytes and a colourful working palette.
std::unique_ptr<workspace::EditorState> loaded_state() {
    auto state = std::make_unique<workspace::EditorState>();
    // Set by hand because no image is opened here; the tileset is filled directly below.
    state->workspace.rom_loaded = true;
    state->selection.tileset = workspace::TilesetNumber{4};
    state->selection.tile = workspace::TileNumber{130};
    state->selection.arrangement = workspace::ArrangementNumber{77};
    state->selection.subpalette = 2;
    state->selection.arrangement_scroll = 19;
    workspace::Tileset& tileset = state->workspace.tileset(state->selection.tileset);
    // The seeds are fixed, so every run draws the same data and timings can be compared.
    const std::vector<std::uint8_t> graphics = testing::tile_like_bytes(tileset.graphics.size(), 7);
    std::copy(graphics.begin(), graphics.end(), tileset.graphics.begin());
    const std::vector<std::uint8_t> noise = testing::noise_bytes(tileset.arrangements.size(), 11);
    std::copy(noise.begin(), noise.end(), tileset.arrangements.begin());
    // The number is cut to a byte, so an entry 258 would be filled with 2.
    for (std::size_t a = 0; a < tileset.properties.size(); ++a) tileset.properties[a].fill(std::uint8_t(a));
    std::mt19937 rng(3);
    // The mask clears the top byte and the low three bits of the other three: 0x12345678 becomes
    // 0x00305078.
    for (auto& colour : state->working_palette.colours)
        colour = workspace::DisplayColour{std::uint32_t(rng() & 0x00F8F8F8)};
    return state;
}

// Renders from the state alone, so the edit has to be made first. The two calls at the end make
// the compiler treat the texts and buffers as used; otherwise it could drop work whose result
// nobody reads.
void repaint(const workspace::EditorState& state, views::ViewBuffers& buffers) {
    views::render_tile_sheet(state, buffers.tile_sheet);
    views::render_tile_editor(state, views::Layer::one, buffers.layer_one);
    views::render_tile_editor(state, views::Layer::two, buffers.layer_two);
    views::render_palette_strip(state, buffers.palette_strip);
    views::render_arrangements_strip(state, buffers.arrangements_strip);
    views::render_arrange_editor(state, buffers.arrange_editor);
    const views::PropertyBoxTexts texts = views::property_box_texts(state);
    benchmark::DoNotOptimize(texts);
    benchmark::ClobberMemory();
}

// After a stroke has filled the tile with one colour, the next colour differs at every pixel, so
// the following stroke changes them all.
void next_colour(workspace::EditorState& state) {
    state.selection.colour = (state.selection.colour + 1) % workspace::kColoursPerSubpalette;
}

// The repaint that follows one painted pixel: the six picture views and the 16 property texts.
void BM_RepaintAfterOnePaintedPixel(benchmark::State& run) {
    auto state = loaded_state();
    auto buffers = std::make_unique<views::ViewBuffers>();
    const workspace::TileNumber tile = state->selection.tile;
    // Row first, then column: the press at x = 27, y = 35 lands on row 4, column 3, each pixel
    // being shown 8 wide and 8 high.
    const workspace::CellPosition pixel{35 / 8, 27 / 8};
    for (auto _ : run) {
        // A colour the pixel does not have, so that every paint changes it.
        const workspace::Tileset& tileset = state->workspace.tileset(state->selection.tileset);
        state->selection.colour =
            (workspace::read_pixel(tileset.tile(tile), pixel) + 1) % workspace::kColoursPerSubpalette;
        const views::ViewUpdate update = views::tile_editor_press(*state, views::Layer::one, {27, 35});
        // Ends the stroke, so that the next iteration's press starts a new one.
        views::tile_editor_release(*state);
        if (update != views::ViewUpdate::refresh_views) run.SkipWithError("the pixel did not change");
        repaint(*state, *buffers);
    }
}
BENCHMARK(BM_RepaintAfterOnePaintedPixel)->Unit(benchmark::kMicrosecond);

// A stroke across all 64 pixels of the Layer 1 editor, repainting after every changed pixel.
void BM_StrokeOf64Positions(benchmark::State& run) {
    auto state = loaded_state();
    auto buffers = std::make_unique<views::ViewBuffers>();
    int repaints = 0;
    for (auto _ : run) {
        next_colour(*state);
        // The points 4, 12, up to 60 are the middles of the eight magnified pixels along each
        // side.
        for (int y = 4; y < 64; y += 8) {
            for (int x = 4; x < 64; x += 8) {
                // The first point presses and the other 63 continue the same stroke, which is
                // released only after the last.
                const views::ViewUpdate update =
                    x == 4 && y == 4 ? views::tile_editor_press(*state, views::Layer::one, {x, y})
                                     : views::tile_editor_pointer(*state, views::Layer::one, {x, y}, true);
                if (update == views::ViewUpdate::nothing) continue;
                repaint(*state, *buffers);
                ++repaints;
            }
        }
        views::tile_editor_release(*state);
    }
    // The mean is worked out here because kDefaults reports the value as given: 640 repaints in 10
    // strokes show as 64.
    run.counters["repaints_per_stroke"] =
        benchmark::Counter(double(repaints) / double(run.iterations()), benchmark::Counter::kDefaults);
}
BENCHMARK(BM_StrokeOf64Positions)->Unit(benchmark::kMillisecond);

}  // namespace
