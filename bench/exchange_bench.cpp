#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "exchange/arrangements_json.hpp"
#include "exchange/arrangements_picture.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_folder.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/json_events.hpp"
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
        if (!result) run.SkipWithError(result.error().text().c_str());
        benchmark::DoNotOptimize(result->files_written);
    }
}
BENCHMARK(BM_ExportAllTilesets)->Unit(benchmark::kMillisecond);

// The export's floors, each on its own: the arrangements files' text, the arrangements
// pictures, and the bytes of all 139 files written with one sync for the lot.
void BM_ExportFloorArrangementsText(benchmark::State& run) {
    FullImage& image = full_image();
    for (auto _ : run) {
        for (int t = 0; t < workspace::kTilesetCount; ++t) {
            const workspace::TilesetNumber number{t};
            benchmark::DoNotOptimize(exchange::write_arrangements_json(image.state->workspace.tileset(number), number));
        }
    }
}
BENCHMARK(BM_ExportFloorArrangementsText)->Unit(benchmark::kMillisecond);

// Each tileset drawn in the colours the export draws it with, its first palette entry: the
// colours decide how many there are in a picture and how well it deflates.
void BM_ExportFloorArrangementsPictures(benchmark::State& run) {
    FullImage& image = full_image();
    std::vector<workspace::WorkingPalette> palettes;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const auto colours = exchange::palette_entry_colours(*image.state, workspace::TilesetNumber{t}, 0);
        palettes.push_back(colours ? exchange::working_palette_of(*colours) : workspace::WorkingPalette{});
    }
    for (auto _ : run) {
        for (int t = 0; t < workspace::kTilesetCount; ++t) {
            const workspace::Tileset& tileset = image.state->workspace.tileset(workspace::TilesetNumber{t});
            benchmark::DoNotOptimize(exchange::encode_arrangements_picture(tileset, palettes[std::size_t(t)]));
        }
    }
}
BENCHMARK(BM_ExportFloorArrangementsPictures)->Unit(benchmark::kMillisecond);

void BM_ExportFloorFilesWithOneSync(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path exported = image.folder / "floor-source";
    if (!exchange::export_image_folder(*image.state, exported, {})) std::abort();
    std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(exported)) {
        if (entry.is_regular_file()) {
            files.emplace_back(std::filesystem::relative(entry.path(), exported),
                               exchange::read_exchange_file(entry.path(), exchange::ExchangeFile::tile_sheet).value());
        }
    }
    const std::filesystem::path folder = image.folder / "floor";
    for (auto _ : run) {
        for (const auto& [name, bytes] : files) {
            std::filesystem::create_directories((folder / name).parent_path());
            std::FILE* file = std::fopen((folder / name).c_str(), "wb");
            if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
            std::fclose(file);
        }
        ::sync();
    }
    run.counters["files"] = double(files.size());
}
BENCHMARK(BM_ExportFloorFilesWithOneSync)->Unit(benchmark::kMillisecond);

// Every file of all 20 tilesets read, checked and compared with the image; nothing differs, so
// nothing is applied.
void BM_ImportAllTilesets(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "import";
    if (!exchange::export_image_folder(*image.state, folder, {})) std::abort();
    for (auto _ : run) {
        const auto result = exchange::import_image_folder(*image.state, folder);
        if (!result.imported()) run.SkipWithError(result.refusals.front().message().c_str());
        benchmark::DoNotOptimize(result.changes);
    }
}
BENCHMARK(BM_ImportAllTilesets)->Unit(benchmark::kMillisecond);

// The import's floor: every file of the folder read, and every value of its JSON files
// scanned within the readers' limits, each whole number held against the widest range a file
// takes, with nothing built and nothing else checked.
class WholeNumbersInRange {
public:
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(exchange::Json::number_integer_t number) { return count(number >= 0 && number <= kLargest); }
    bool number_unsigned(exchange::Json::number_unsigned_t number) { return count(number <= kLargest); }
    bool number_float(exchange::Json::number_float_t, const exchange::Json::string_t&) { return count(false); }
    bool string(exchange::Json::string_t&) { return true; }
    bool binary(exchange::Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(exchange::Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }

    std::size_t out_of_range = 0;

private:
    static constexpr int kLargest = workspace::kArrangementsPerTileset - 1;
    bool count(bool in_range) {
        out_of_range += in_range ? 0 : 1;
        return true;
    }
};

void BM_ImportFloorReadAndScanJson(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "import-floor";
    if (!exchange::export_image_folder(*image.state, folder, {}).has_value()) std::abort();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    for (auto _ : run) {
        std::size_t out_of_range = 0;
        for (const auto& path : files) {
            const auto file = exchange::read_exchange_file(path, exchange::ExchangeFile::tile_sheet);
            if (path.extension() != ".json") continue;
            WholeNumbersInRange numbers;
            if (!file) std::abort();
            const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
            if (!exchange::read_json_events(text, numbers)) std::abort();
            out_of_range += numbers.out_of_range;
        }
        benchmark::DoNotOptimize(out_of_range);
    }
    run.counters["files"] = double(files.size());
}
BENCHMARK(BM_ImportFloorReadAndScanJson)->Unit(benchmark::kMillisecond);

// The same with every sheet re-saved as RGB, as a paint program may: each pixel is read by
// colour against the tileset's current indices.
void BM_ImportAllTilesetsReadByColour(benchmark::State& run) {
    FullImage& image = full_image();
    const std::filesystem::path folder = image.folder / "import-rgb";
    if (!exchange::export_image_folder(*image.state, folder, {})) std::abort();
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const auto sheet =
            folder / exchange::tileset_folder_name(workspace::TilesetNumber{t}) / exchange::kTileSheetName;
        const auto file = exchange::read_exchange_file(sheet, exchange::ExchangeFile::tile_sheet);
        const auto picture = exchange::decode_png(file.value(), exchange::read_png_size(file.value()).value());
        std::vector<std::uint32_t> rgb;
        for (const std::uint8_t index : picture.value().indices) {
            const std::uint8_t* c = picture.value().palette.data() + std::size_t(index) * exchange::kRgbaChannels;
            rgb.push_back(std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2]);
        }
        if (!exchange::write_exchange_file(sheet, exchange::encode_rgb_png(picture.value().size, rgb))) std::abort();
    }
    for (auto _ : run) {
        const auto result = exchange::import_image_folder(*image.state, folder);
        if (!result.imported()) run.SkipWithError(result.refusals.front().message().c_str());
        benchmark::DoNotOptimize(result.changes);
    }
}
BENCHMARK(BM_ImportAllTilesetsReadByColour)->Unit(benchmark::kMillisecond);

}  // namespace
