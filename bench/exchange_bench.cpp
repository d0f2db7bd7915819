#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "exchange/image_folder.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"

namespace {

using namespace tessaloon;

// The fullest image the editor meets: every tileset uses all 1,024 arrangements, so each
// folder holds the largest arrangements file and picture there can be.
struct FullImage {
    testing::TemporaryDirectory folder;
    std::filesystem::path path = folder / "full.smc";
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();

    FullImage() {
        const auto rom = testing::build_synthetic_rom({.seed = 9, .every_arrangement_used = true});
        if (!rom.write_to(path)) std::abort();
        if (workspace::open_rom_image(*state, path).outcome != workspace::OpenOutcome::loaded) std::abort();
    }
};

FullImage& full_image() {
    static FullImage image;
    return image;
}

// All 20 tilesets into a folder: 139 files, each replaced whole and synced to the disk.
void BM_ExportAllTilesets(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "export";
    for (auto _ : run) {
        const auto result = exchange::export_image_folder(*image.state, folder, {});
        if (!result.exported()) run.SkipWithError(result.problem.c_str());
        benchmark::DoNotOptimize(result.files_written);
    }
}
BENCHMARK(BM_ExportAllTilesets)->Unit(benchmark::kMillisecond);

// Every file of all 20 tilesets read, checked and compared with the image; nothing differs, so
// nothing is applied.
void BM_ImportAllTilesets(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "import";
    if (!exchange::export_image_folder(*image.state, folder, {}).exported()) std::abort();
    for (auto _ : run) {
        const auto result = exchange::import_image_folder(*image.state, folder);
        if (!result.imported()) run.SkipWithError(result.refusals.front().message().c_str());
        benchmark::DoNotOptimize(result.changes);
    }
}
BENCHMARK(BM_ImportAllTilesets)->Unit(benchmark::kMillisecond);

}  // namespace
