#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_folder.hpp"
#include "exchange/png_picture.hpp"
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

// The same with every sheet re-saved as RGB, as a paint program may: each pixel is read by
// colour against the tileset's current indices.
void BM_ImportAllTilesetsReadByColour(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "import-rgb";
    if (!exchange::export_image_folder(*image.state, folder, {}).exported()) std::abort();
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const auto sheet =
            folder / exchange::tileset_folder_name(workspace::TilesetNumber{t}) / exchange::kTileSheetName;
        const auto file = exchange::read_exchange_file(sheet, exchange::ExchangeFile::tile_sheet);
        const auto picture = exchange::decode_png(file.bytes, exchange::read_png_size(file.bytes).value);
        std::vector<std::uint32_t> rgb;
        for (const std::uint8_t index : picture.value.indices) {
            const std::uint8_t* c = picture.value.palette.data() + std::size_t(index) * exchange::kRgbaChannels;
            rgb.push_back(std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2]);
        }
        if (!exchange::write_exchange_file(sheet, exchange::encode_rgb_png(picture.value.size, rgb)).empty())
            std::abort();
    }
    for (auto _ : run) {
        const auto result = exchange::import_image_folder(*image.state, folder);
        if (!result.imported()) run.SkipWithError(result.refusals.front().message().c_str());
        benchmark::DoNotOptimize(result.changes);
    }
}
BENCHMARK(BM_ImportAllTilesetsReadByColour)->Unit(benchmark::kMillisecond);

}  // namespace
