#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "demo/demo_image.hpp"
#include "support/generated_bytes.hpp"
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

// The process's CPUs, narrowed for as long as this lives to the first `cores` of them on the
// calling thread, so that an editor state made meanwhile sizes its pool to them and the
// helpers it starts inherit them. False `narrowed` when there are fewer.
class CpusNarrowed {
public:
    explicit CpusNarrowed(std::size_t cores) {
        if (::sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t few;
        CPU_ZERO(&few);
        std::size_t taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        }
        narrowed = taken == cores && ::sched_setaffinity(0, sizeof few, &few) == 0;
    }
    ~CpusNarrowed() {
        if (narrowed) ::sched_setaffinity(0, sizeof before_, &before_);
    }
    CpusNarrowed(const CpusNarrowed&) = delete;
    CpusNarrowed& operator=(const CpusNarrowed&) = delete;

    bool narrowed = false;

private:
    cpu_set_t before_;
};

// A Smallest Streams store of all 40 streams on as many cores as the argument: the pool runs
// each helper's own smallest encoder. The first store, which starts the helpers and makes
// their encoders, is not timed.
void BM_StoreSmallestStreamsOnCores(benchmark::State& run) {
    const CpusNarrowed cpus(std::size_t(run.range(0)));
    if (!cpus.narrowed) {
        run.SkipWithError("fewer CPUs than asked for");
        return;
    }
    auto state = opened_with_everything_flagged();
    workspace::store_workspace(*state, workspace::StreamCompression::smallest);
    for (auto _ : run) {
        const workspace::StorePlan plan = workspace::store_workspace(*state, workspace::StreamCompression::smallest);
        if (plan.outcome != workspace::StoreOutcome::fits) run.SkipWithError("the streams did not fit");
    }
    run.counters["threads"] = double(state->store_scratch.encoders.pool.threads());
}
BENCHMARK(BM_StoreSmallestStreamsOnCores)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tilesets whose greedy streams are several times longer than their smallest ones, from
// tileset `first` on: the greedy streams of all 20 overflow the relocation area.
std::unique_ptr<workspace::EditorState> opened_with_greedy_unfriendly_tilesets(int first) {
    auto state = opened_with_everything_flagged();
    for (int t = first; t < workspace::kTilesetCount; ++t) {
        auto& tileset = state->workspace.tilesets[std::size_t(t)];
        const auto graphics = testing::piece_first_bytes(workspace::kGraphicsStreamLength, std::uint32_t(t));
        std::copy(graphics.begin(), graphics.end(), tileset.graphics.begin());
        const auto arrangements = testing::piece_first_bytes(tileset.arrangements.size(), std::uint32_t(t + 40));
        std::copy(arrangements.begin(), arrangements.end(), tileset.arrangements.begin());
    }
    return state;
}

// A store whose greedy streams do not fit: the longest are encoded again at their smallest
// until the rest fits. Against BM_StoreAllFortyStreams, which both encoders' runs bound.
void BM_StoreThatFallsBackToSmallest(benchmark::State& run) {
    auto state = opened_with_greedy_unfriendly_tilesets(int(run.range(0)));
    workspace::StorePlan plan = workspace::store_workspace(*state);
    for (auto _ : run) {
        plan = workspace::store_workspace(*state);
        if (plan.outcome != workspace::StoreOutcome::fits) run.SkipWithError("the streams did not fit");
    }
    run.counters["greedy_bytes"] = double(plan.greedy_stream_bytes);
    run.counters["smallest_streams"] = double(plan.smallest_streams);
}
BENCHMARK(BM_StoreThatFallsBackToSmallest)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// How many tilesets of a corpus of real tile art (scripts/make-corpus.sh, its folder named by
// TESSALOON_CORPUS) replace those of the demo image, tileset 0 on, before a save is refused:
// with every tier of the save, and without writing streams back in place.
void BM_CorpusTilesetsBeforeASaveIsRefused(benchmark::State& run) {
    const char* corpus = std::getenv("TESSALOON_CORPUS");
    if (corpus == nullptr) {
        run.SkipWithError("TESSALOON_CORPUS names no corpus folder");
        return;
    }
    const auto read = [&](const char* kind, int t) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_%02d.bin", kind, t);
        std::ifstream file(std::filesystem::path(corpus) / name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    };
    int replaced = 0;
    int replaced_without_in_place = 0;
    for (auto _ : run) {
        auto state = std::make_unique<workspace::EditorState>();
        demo::build_demo_image(*state);
        replaced = replaced_without_in_place = 0;
        for (int t = 0; t < workspace::kTilesetCount; ++t) {
            auto& tileset = state->workspace.tilesets[std::size_t(t)];
            const auto graphics = read("graphics", t);
            const auto arrangements = read("arrangements", t);
            if (graphics.empty() || arrangements.size() > tileset.arrangements.size()) {
                run.SkipWithError("the corpus lacks a tileset");
                return;
            }
            std::fill(tileset.graphics.begin(), tileset.graphics.end(), std::uint8_t{0});
            std::copy(graphics.begin(), graphics.end(), tileset.graphics.begin());
            std::fill(tileset.arrangements.begin(), tileset.arrangements.end(), std::uint8_t{0});
            std::copy(arrangements.begin(), arrangements.end(), tileset.arrangements.begin());
            tileset.graphics_modified = tileset.arrangements_modified = true;
            const workspace::StorePlan plan = workspace::plan_store(*state);
            if (plan.outcome != workspace::StoreOutcome::fits) break;
            replaced = t + 1;
            if (plan.in_place.count == 0) replaced_without_in_place = t + 1;
        }
    }
    run.counters["tilesets"] = replaced;
    run.counters["tilesets_without_in_place"] = replaced_without_in_place;
}
BENCHMARK(BM_CorpusTilesetsBeforeASaveIsRefused)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeasureSave(benchmark::State& run) {
    auto state = opened_with_everything_flagged();
    const long before = allocations.load();
    for (auto _ : run) benchmark::DoNotOptimize(workspace::measure_save(*state));
    report_allocations(run, before);
}
BENCHMARK(BM_MeasureSave)->Unit(benchmark::kMillisecond);

}  // namespace
