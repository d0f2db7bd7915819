#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "demo/demo_image.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/save_usage.hpp"
#include "workspace/store_workspace.hpp"

// Every operator new of the process is counted, so each benchmark can report how many of them
// its timed loop made.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// The compiler takes free() of what operator new returned for a mismatch; here new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

using namespace tessaloon;

// The fullest image the editor meets: four megabytes, every tileset using all its arrangements.
struct ImageOnDisk {
    testing::TemporaryDirectory folder;
    std::filesystem::path path = folder / "full.smc";
    // The same image as a dump without its copier header.
    std::filesystem::path headerless_path = folder / "full.sfc";
    std::vector<std::uint8_t> bytes;

    ImageOnDisk() {
        auto rom = testing::build_synthetic_rom({.seed = 9, .every_arrangement_used = true});
        if (!rom.write_to(path)) std::abort();
        bytes = rom.bytes;
        rom.bytes.erase(rom.bytes.begin(), rom.bytes.begin() + rom::kCopierHeaderSize);
        if (!rom.write_to(headerless_path)) std::abort();
    }
};

const ImageOnDisk& image_on_disk() {
    static const ImageOnDisk image;
    return image;
}

std::unique_ptr<workspace::EditorState> opened_with_everything_flagged() {
    auto state = std::make_unique<workspace::EditorState>();
    if (workspace::open_rom_image(*state, image_on_disk().path).outcome != workspace::OpenOutcome::loaded) {
        std::abort();
    }
    for (auto& tileset : state->workspace.tilesets) tileset.graphics_modified = tileset.arrangements_modified = true;
    return state;
}

void report_allocations(benchmark::State& run, long before) {
    run.counters["allocations"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_OpenFullImage(benchmark::State& run) {
    const auto& image = image_on_disk();
    auto state = std::make_unique<workspace::EditorState>();
    const long before = allocations.load();
    for (auto _ : run) {
        const auto result = workspace::open_rom_image(*state, image.path);
        if (result.outcome != workspace::OpenOutcome::loaded) run.SkipWithError("the image did not open");
        benchmark::DoNotOptimize(state->workspace.tilesets[19].graphics[0]);
    }
    report_allocations(run, before);
}
BENCHMARK(BM_OpenFullImage)->Unit(benchmark::kMillisecond);

// The same open from the file's bytes in memory: what reading the file itself costs is the
// difference.
void BM_OpenFullImageFromMemory(benchmark::State& run) {
    const auto& image = image_on_disk();
    auto state = std::make_unique<workspace::EditorState>();
    const long before = allocations.load();
    for (auto _ : run) {
        const auto result = workspace::open_rom_image(*state, std::span<const std::uint8_t>(image.bytes));
        if (result.outcome != workspace::OpenOutcome::loaded) run.SkipWithError("the image did not open");
        benchmark::DoNotOptimize(state->workspace.tilesets[19].graphics[0]);
    }
    report_allocations(run, before);
}
BENCHMARK(BM_OpenFullImageFromMemory)->Unit(benchmark::kMillisecond);

// The same image as a headerless dump: read, moved up behind a header of zeros, decoded.
void BM_OpenFullHeaderlessImage(benchmark::State& run) {
    const auto& image = image_on_disk();
    auto state = std::make_unique<workspace::EditorState>();
    const long before = allocations.load();
    for (auto _ : run) {
        const auto result = workspace::open_rom_image(*state, image.headerless_path);
        if (result.outcome != workspace::OpenOutcome::loaded) run.SkipWithError("the image did not open");
        benchmark::DoNotOptimize(state->workspace.tilesets[19].graphics[0]);
    }
    report_allocations(run, before);
}
BENCHMARK(BM_OpenFullHeaderlessImage)->Unit(benchmark::kMillisecond);

// The demo image drawn, encoded and laid out: what `tessaloon-tiles demo` and a first
// scripts/run-editor.sh spend.
void BM_BuildDemoImage(benchmark::State& run) {
    auto state = std::make_unique<workspace::EditorState>();
    const long before = allocations.load();
    for (auto _ : run) {
        demo::build_demo_image(*state);
        benchmark::DoNotOptimize(state->image.bytes()[0x10200]);
    }
    report_allocations(run, before);
}
BENCHMARK(BM_BuildDemoImage)->Unit(benchmark::kMillisecond);

// All 40 streams encoded and the bank rebuilt, into the image in memory only. The first store
// starts the encoding pool's helpers; it is measured on its own below.
void BM_StoreAllFortyStreams(benchmark::State& run, workspace::StreamCompression compression) {
    auto state = opened_with_everything_flagged();
    workspace::store_workspace(*state, compression);
    const long before = allocations.load();
    workspace::StorePlan plan;
    for (auto _ : run) {
        plan = workspace::store_workspace(*state, compression);
        if (plan.outcome != workspace::StoreOutcome::fits) run.SkipWithError("the streams did not fit");
    }
    report_allocations(run, before);
    run.counters["relocation_bytes"] = double(plan.relocation_bytes);
    run.counters["property_bank_bytes"] = double(plan.property_bank_bytes);
}
BENCHMARK_CAPTURE(BM_StoreAllFortyStreams, greedy, workspace::StreamCompression::greedy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreAllFortyStreams, smallest, workspace::StreamCompression::smallest)
    ->Unit(benchmark::kMillisecond);

// The first store of an editor state, which starts the pool's helpers before it encodes.
void BM_FirstStoreOfAnEditorState(benchmark::State& run) {
    for (auto _ : run) {
        run.PauseTiming();
        auto state = opened_with_everything_flagged();
        run.ResumeTiming();
        const workspace::StorePlan plan = workspace::store_workspace(*state, workspace::StreamCompression::greedy);
        if (plan.outcome != workspace::StoreOutcome::fits) run.SkipWithError("the streams did not fit");
        run.PauseTiming();
        state.reset();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStoreOfAnEditorState)->Unit(benchmark::kMillisecond);

// The whole Save: store, then write the image beside the target, flush it and rename it over.
void BM_SaveAllFortyStreams(benchmark::State& run) {
    auto state = opened_with_everything_flagged();
    const auto target = image_on_disk().folder / "saved.smc";
    workspace::store_workspace(*state, workspace::StreamCompression::greedy);
    const long before = allocations.load();
    for (auto _ : run) {
        const auto result = workspace::save_rom_image(*state, target);
        if (result.outcome != workspace::SaveOutcome::saved) run.SkipWithError("the save failed");
    }
    report_allocations(run, before);
}
BENCHMARK(BM_SaveAllFortyStreams)->Unit(benchmark::kMillisecond);

void BM_MeasureSave(benchmark::State& run) {
    auto state = opened_with_everything_flagged();
    const long before = allocations.load();
    for (auto _ : run) benchmark::DoNotOptimize(workspace::measure_save(*state));
    report_allocations(run, before);
}
BENCHMARK(BM_MeasureSave)->Unit(benchmark::kMillisecond);

}  // namespace
