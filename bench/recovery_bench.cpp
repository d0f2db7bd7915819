// What one write of the recovery file costs, which the editor does at most every half minute
// while changes are unsaved, between strokes: building the file (the image as the next save
// would write it, or the image with the decoded workspace) and writing it whole. The scratch is
// kept from write to write, as the editor keeps it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>

#include "support/generated_bytes.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/recovery_file.hpp"

namespace {

using namespace tessaloon;

enum Edits : int {
    one_tileset = 0,    // a typical session: one tileset's graphics painted
    every_tileset = 1,  // all 20 tilesets' graphics and arrangements flagged
    beyond_a_save = 2,  // edits that no save can hold: the image and the workspace are kept
};

std::unique_ptr<workspace::EditorState> edited_state(Edits edits) {
    static const std::vector<std::uint8_t> image = testing::build_synthetic_rom().bytes;
    auto state = std::make_unique<workspace::EditorState>();
    if (workspace::open_rom_image(*state, image).outcome != workspace::OpenOutcome::loaded) std::abort();
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        workspace::Tileset& tileset = state->workspace.tileset(workspace::TilesetNumber{t});
        if (edits == one_tileset && t > 0) break;
        if (edits == beyond_a_save) {
            const auto noise = testing::noise_bytes(tileset.graphics.size(), std::uint32_t(t + 1));
            std::copy(noise.begin(), noise.end(), tileset.graphics.begin());
        } else {
            tileset.graphics[0] ^= 1;
        }
        tileset.graphics_modified = true;
        tileset.arrangements_modified = edits != one_tileset;
    }
    state->unsaved_changes = true;
    return state;
}

const std::filesystem::path kImage = "/hacks/cave.smc";

void BM_RecoveryFileBytes(benchmark::State& run) {
    const auto state = edited_state(static_cast<Edits>(run.range(0)));
    workspace::RecoveryScratch scratch;
    for (auto _ : run) {
        workspace::build_recovery_file(*state, kImage, 1, scratch);
        benchmark::DoNotOptimize(scratch.bytes.data());
    }
}
BENCHMARK(BM_RecoveryFileBytes)
    ->ArgName("edits")
    ->Arg(one_tileset)
    ->Arg(every_tileset)
    ->Arg(beyond_a_save)
    ->Unit(benchmark::kMillisecond);

// Into the temporary folder, forced to the disk as every replaced file is.
void BM_RecoveryWrite(benchmark::State& run) {
    const auto state = edited_state(static_cast<Edits>(run.range(0)));
    testing::TemporaryDirectory folder;
    workspace::RecoveryScratch scratch;
    for (auto _ : run) {
        if (!workspace::write_recovery_file(*state, kImage, folder / "recovery", 1, scratch).written()) {
            run.SkipWithError("the recovery file could not be written");
        }
    }
}
BENCHMARK(BM_RecoveryWrite)
    ->ArgName("edits")
    ->Arg(one_tileset)
    ->Arg(every_tileset)
    ->Arg(beyond_a_save)
    ->Unit(benchmark::kMillisecond);

}  // namespace
