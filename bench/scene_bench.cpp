/*
 * Times three operations on a generated ROM image held in memory: placing a tile while the usage
 * record is kept current, planning the import of a picture, and merging the duplicate tiles of a
 * tileset. Each benchmark builds its own OpenedImage, so the edits one makes never reach another.
 * That setting up stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <span>

#include "scene/block_picture.hpp"
#include "scene/duplicate_merge.hpp"
#include "scene/picture_import.hpp"
#include "scene/tile_usage.hpp"
#include "support/synthetic_rom.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/selection_operations.hpp"

namespace {

using namespace tessaloon;

constexpr workspace::TilesetNumber kTileset{0};

// The fullest image: every tileset uses all 1,024 arrangements.
struct OpenedImage {
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();
    // Declared after the state it is attached to, so it is destroyed first and never outlives it.
    std::unique_ptr<scene::TileUsage> usage = std::make_unique<scene::TileUsage>();

    OpenedImage() {
        const auto rom = testing::build_synthetic_rom({.seed = 18, .every_arrangement_used = true});
        // A failed load ends the process, since timings taken on an empty state would look like
        // real ones.
        if (workspace::open_rom_image(*state, std::span<const std::uint8_t>(rom.bytes)).outcome !=
            workspace::OpenOutcome::loaded)
            std::abort();
        workspace::select_tileset(*state, kTileset);
        usage->attach(*state);
    }
};

// One Place Tile in a tileset of 1,024 stored arrangements, and the usage update it makes;
// the undo after it updates the usage too.
void BM_UsageUpdatePerEdit(benchmark::State& run) {
    OpenedImage image;
    int step = 0;
    for (auto _ : run) {
        // 37 and 101 are odd and so share no factor with 1,024 and 512: the steps reach every
        // arrangement and every tile number before repeating. Step 5 places tile 505 in cell {1,
        // 1} of arrangement 185.
        image.state->selection.arrangement = workspace::ArrangementNumber{(step * 37) % 1024};
        image.state->selection.tile = workspace::TileNumber{(step * 101) % 512};
        workspace::place_tile(*image.state, {step % 4, (step / 4) % 4});
        ++step;
        benchmark::DoNotOptimize(image.usage->cells_using(kTileset, scene::TileUnit{0}));
    }
}
BENCHMARK(BM_UsageUpdatePerEdit);

// A 256 × 256 picture of 64 blocks drawn from the tileset's own arrangements in subpalette 0,
// with every eighth cell scrambled into a new tile.
scene::BlockPicture picture_of_arrangements(const OpenedImage& image) {
    const workspace::Tileset& tileset = image.state->workspace.tileset(kTileset);
    const scene::PaletteColours palette = scene::palette_colours(image.state->working_palette);
    scene::BlockPicture picture{256, 256, std::vector<scene::PicturePixel>(256 * 256)};
    for (int cy = 0; cy < 32; ++cy) {
        for (int cx = 0; cx < 32; ++cx) {
            // Blocks are four cells square, eight to a row: the cell at cy = 5, cx = 14 comes from
            // arrangement 11, row 1, column 2.
            const int a = (cy / 4) * 8 + cx / 4;
            const workspace::TilemapEntry entry = tileset.entry(workspace::ArrangementNumber{a}, {cy % 4, cx % 4});
            const scene::TileUnit unit = scene::TileUnit::named_by(entry);
            scene::TilePixels pixels = scene::flipped(scene::unit_pixels(tileset, unit).first, scene::flip_of(entry));
            // Four cells in each row of 32 match, at columns that shift from row to row. The swap
            // changes a tile only where the two pixels differ.
            if ((cx + cy * 3) % 8 == 0) std::swap(pixels[3], pixels[40]);
            for (int i = 0; i < scene::kTilePixels; ++i) {
                // The entry's own palette number is not applied: the index goes straight into the
                // palette, and index 0 takes no colour from it.
                const std::uint8_t index = pixels[std::size_t(i)];
                picture.pixels[std::size_t((cy * 8 + i / 8) * 256 + cx * 8 + i % 8)] =
                    index == 0 ? scene::PicturePixel{{}, true} : scene::PicturePixel{palette[index], false};
            }
        }
    }
    return picture;
}

void BM_PlanImportOf256By256Picture(benchmark::State& run) {
    OpenedImage image;
    const scene::BlockPicture picture = picture_of_arrangements(image);
    // The generated tilesets hold few free slots; merging their duplicates frees enough.
    const workspace::Tileset& tileset = image.state->workspace.tileset(kTileset);
    // Must follow the drawing of the picture, which reads the tileset that this merge changes.
    scene::apply_duplicate_merge(*image.state, scene::plan_duplicate_merge(tileset, *image.usage, kTileset));
    // The request holds only the picture's address, so the picture has to live until the last plan
    // is made.
    const scene::PictureImportRequest request{kTileset, workspace::ArrangementNumber{512}, &picture, nullptr,
                                              scene::palette_colours(image.state->working_palette)};
    Result<scene::PictureImportPlan> plan;
    for (auto _ : run) {
        plan = scene::plan_picture_import(*image.state, *image.usage, request);
        benchmark::DoNotOptimize(plan.has_value());
    }
    // A failed plan has a message but no tally, so the counters are read only past this check.
    if (!plan) {
        run.SkipWithError(plan.error().message.c_str());
        return;
    }
    run.counters["reused"] = plan->tally.reused;
    run.counters["new"] = plan->tally.new_tiles;
}
BENCHMARK(BM_PlanImportOf256By256Picture)->Unit(benchmark::kMillisecond);

// Planning and making the merge of all 512 units, then taking it back outside the timing.
void BM_MergeDuplicatesOfWholeTileset(benchmark::State& run) {
    OpenedImage image;
    const workspace::Tileset& tileset = image.state->workspace.tileset(kTileset);
    int merged = 0;
    for (auto _ : run) {
        const scene::MergePlan plan = scene::plan_duplicate_merge(tileset, *image.usage, kTileset);
        scene::apply_duplicate_merge(*image.state, plan);
        merged = plan.merged;
        // Each iteration must start from the unmerged tileset: without the undo, later ones would
        // find the duplicates already gone and time a nearly empty merge.
        run.PauseTiming();
        workspace::undo(*image.state);
        run.ResumeTiming();
    }
    run.counters["merged"] = merged;
}
BENCHMARK(BM_MergeDuplicatesOfWholeTileset)->Unit(benchmark::kMillisecond);

}  // namespace
