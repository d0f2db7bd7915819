/*
 * Measures making BPS and IPS patches and applying a BPS one, all between the same two images. The
 * pair is built once, on first use, by opening a synthetic image, editing its tilesets and storing
 * them back. Each benchmark fetches it before its timed loop and afterwards reports the patch's
 * size against the number of bytes that changed.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "patch/bps_apply.hpp"
#include "patch/bps_make.hpp"
#include "patch/either_format.hpp"
#include "patch/ips_make.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/store_workspace.hpp"

namespace {

using namespace tessaloon;
using Bytes = std::vector<std::uint8_t>;

// An original image and the image a save makes of it after every one of the 20 tilesets had a
// few tiles repainted: all 40 streams re-compressed into the relocation area and repointed.
struct SavedAfterEdits {
    // The source side of every patch here; saved is the target.
    Bytes original;
    Bytes saved;

    SavedAfterEdits() {
        // The folder is needed only to open the image from a file and goes when the constructor
        // ends, as does the editor state, so both images are kept as copies.
        testing::TemporaryDirectory folder;
        const auto rom = testing::build_synthetic_rom({.seed = 12});
        if (!rom.write_to(folder / "original.smc")) std::abort();
        original = rom.bytes;

        auto state = std::make_unique<workspace::EditorState>();
        if (workspace::open_rom_image(*state, folder / "original.smc").outcome != workspace::OpenOutcome::loaded) {
            std::abort();
        }
        for (auto& tileset : state->workspace.tilesets) {
            // Touches every third byte of a 1,024-byte stretch, 342 bytes in each tileset. An
            // exclusive or with a nonzero value changes every byte it meets, whatever was there.
            for (std::size_t i = 0x1000; i < 0x1400; i += 3) tileset.graphics[i] ^= 0x21;
            // These bytes are written directly, so the flags are set by hand. Arrangements are
            // flagged although their data is untouched, which brings in the second 20 of the 40
            // streams.
            tileset.graphics_modified = tileset.arrangements_modified = true;
        }
        if (workspace::store_workspace(*state).outcome != workspace::StoreOutcome::fits) std::abort();
        saved.assign(state->image.bytes().begin(), state->image.bytes().end());
    }
};

// Built at the first call and kept until the program ends, so the benchmarks share one pair even
// though the library may run each function several times.
const SavedAfterEdits& saved_after_edits() {
    static const SavedAfterEdits images;
    return images;
}

// The ratio compares formats independently of how much was edited: a patch of 600 bytes for 400
// changed ones gives 1.5.
void report_sizes(benchmark::State& run, const Bytes& patch) {
    const auto& images = saved_after_edits();
    const std::size_t changed = patch::changed_byte_count(images.original, images.saved);
    run.counters["patch_bytes"] = double(patch.size());
    run.counters["changed_bytes"] = double(changed);
    run.counters["patch_per_changed_byte"] = double(patch.size()) / double(changed);
}

void BM_MakeBpsAfterSavingTwentyTilesets(benchmark::State& run) {
    const auto& images = saved_after_edits();
    // Declared outside the loop so that the last patch made is still there for report_sizes.
    Bytes patch;
    for (auto _ : run) {
        patch = patch::make_bps_patch(images.original, images.saved).value();
        benchmark::DoNotOptimize(patch.data());
    }
    report_sizes(run, patch);
}
BENCHMARK(BM_MakeBpsAfterSavingTwentyTilesets)->Unit(benchmark::kMillisecond);

// Uses the same pair as the BPS benchmark, so the two formats' times and sizes compare directly.
void BM_MakeIpsAfterSavingTwentyTilesets(benchmark::State& run) {
    const auto& images = saved_after_edits();
    Bytes patch;
    for (auto _ : run) {
        patch = patch::make_ips_patch(images.original, images.saved).value();
        benchmark::DoNotOptimize(patch.data());
    }
    report_sizes(run, patch);
}
BENCHMARK(BM_MakeIpsAfterSavingTwentyTilesets)->Unit(benchmark::kMillisecond);

void BM_ApplyBpsAfterSavingTwentyTilesets(benchmark::State& run) {
    const auto& images = saved_after_edits();
    // Made once before the loop, so only the applying is timed, including the allocation of each
    // patched image.
    const Bytes patch = patch::make_bps_patch(images.original, images.saved).value();
    for (auto _ : run) {
        const patch::PatchedImage patched = patch::apply_bps_patch(images.original, patch);
        if (!patched.has_value()) run.SkipWithError("the patch did not apply");
        benchmark::DoNotOptimize(patched->data());
    }
    report_sizes(run, patch);
}
BENCHMARK(BM_ApplyBpsAfterSavingTwentyTilesets)->Unit(benchmark::kMillisecond);

}  // namespace
