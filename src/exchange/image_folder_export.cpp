#include <string>

#include "exchange/arrangements_json.hpp"
#include "exchange/arrangements_picture.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_folder.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/json_text.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/stored_tiles.hpp"
#include "rom/rom_image.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::TilesetNumber;

constexpr std::uintmax_t kThreeMegabyteImage = 0x300200;

std::string image_form(std::uintmax_t file_bytes) {
    if (file_bytes == kThreeMegabyteImage) return "3 MiB HiROM image with a 512-byte header, expanded to 4 MiB";
    if (file_bytes == rom::kRomImageSize) return "4 MiB HiROM image with a 512-byte header";
    return "HiROM image with a 512-byte header, of an unusual length";
}

// The palette entry a tileset's sheet is drawn with: the one asked for when the tileset has it.
int sheet_entry(const workspace::Tileset& tileset, int asked) { return asked < tileset.catalogue.count ? asked : 0; }

// Writes the files of one tileset and describes them for the manifest.
class TilesetExporter {
public:
    TilesetExporter(const workspace::EditorState& state, const std::filesystem::path& folder,
                    const FolderExportOptions& options, FolderExportResult& result)
        : state_(state), folder_(folder), options_(options), result_(result) {}

    Json export_tileset(TilesetNumber t) {
        const workspace::Tileset& tileset = state_.workspace.tileset(t);
        const std::string folder_name = tileset_folder_name(t);
        const std::filesystem::path folder = folder_ / folder_name;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            fail(folder_name, "cannot be created: " + error.message());
            return {};
        }
        const int entry = sheet_entry(tileset, options_.palette_entry);
        const auto colours = palette_entry_colours(state_, t, entry);
        const SheetColours sheet = colours ? subpalette_of(*colours, {}, options_.subpalette) : grey_ramp();
        write(folder_name, kTileSheetName, encode_tile_sheet(stored_tiles(tileset), sheet, options_.columns));
        const std::string arrangements = write_arrangements_json(tileset, t);
        write(folder_name, kArrangementsName, {arrangements.begin(), arrangements.end()});
        if (options_.pictures) {
            const workspace::WorkingPalette palette =
                colours ? working_palette_of(*colours) : workspace::WorkingPalette{};
            write(folder_name, kArrangementsPictureName, encode_arrangements_picture(tileset, palette));
        } else {
            remove_stale(folder_name, kArrangementsPictureName);
        }

        Json palettes = Json::array();
        for (int position = 0; position < tileset.catalogue.count; ++position) {
            const auto entry_colours = palette_entry_colours(state_, t, position);
            if (!entry_colours) continue;
            const std::string name = palette_file_name(tileset.catalogue.entries[std::size_t(position)]);
            const std::string text = workspace::palette_entry_text(state_.workspace, t, position);
            write(folder_name, name, write_palette_file(*entry_colours, PaletteFormat::gimp, "palette " + text));
            palettes.push_back({{"entry", text},
                                {"group", tileset.catalogue.entries[std::size_t(position)].group},
                                {"index", tileset.catalogue.entries[std::size_t(position)].index},
                                {"file", name}});
        }
        Json sheet_palette = {
            {"entry", entry},
            {"palette", colours ? Json(workspace::palette_entry_text(state_.workspace, t, entry)) : Json(nullptr)},
            {"subpalette", options_.subpalette}};
        Json listed = {{"number", t.value},
                       {"name", workspace::kTilesetNames[std::size_t(t.value)]},
                       {"folder", folder_name},
                       {"tiles", kTileSheetName},
                       {"columns", tiles_across(options_.columns)},
                       {"tile_sheet_palette", std::move(sheet_palette)},
                       {"arrangements", kArrangementsName}};
        if (options_.pictures) listed["arrangements_picture"] = kArrangementsPictureName;
        listed["palettes"] = std::move(palettes);
        return listed;
    }

    bool failed() const { return !result_.exported(); }

private:
    void fail(const std::string& file, const std::string& problem) {
        if (result_.exported()) result_.problem = file + ": " + problem;
    }

    void write(const std::string& folder_name, std::string_view name, const std::vector<std::uint8_t>& bytes) {
        if (failed()) return;
        const std::string file = folder_name + "/" + std::string(name);
        if (bytes.empty()) return fail(file, "could not be encoded");
        if (std::string problem = write_exchange_file(folder_ / folder_name / name, bytes); !problem.empty())
            return fail(file, problem);
        ++result_.files_written;
    }

    void remove_stale(const std::string& folder_name, std::string_view name) {
        if (failed()) return;
        std::error_code error;
        std::filesystem::remove(folder_ / folder_name / name, error);
        if (error) fail(folder_name + "/" + std::string(name), "cannot be removed: " + error.message());
    }

    const workspace::EditorState& state_;
    const std::filesystem::path& folder_;
    const FolderExportOptions& options_;
    FolderExportResult& result_;
};

}  // namespace

FolderExportResult export_image_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                       const FolderExportOptions& options) {
    FolderExportResult result;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        result.problem = folder.string() + ": cannot be created: " + error.message();
        return result;
    }
    TilesetExporter exporter(state, folder, options, result);
    Json tilesets = Json::array();
    for (int t = 0; t < workspace::kTilesetCount && !exporter.failed(); ++t)
        tilesets.push_back(exporter.export_tileset(TilesetNumber{t}));
    if (exporter.failed()) return result;

    const Json manifest = {
        {"format", kFolderFormatName},
        {"version", kFolderFormatVersion},
        {"image", {{"form", image_form(options.image_file_bytes)}, {"file_bytes", options.image_file_bytes}}},
        {"pictures", options.pictures},
        {"tilesets", std::move(tilesets)}};
    if (std::string problem = write_exchange_file(folder / kManifestName, manifest.dump(2) + "\n"); !problem.empty()) {
        result.problem = std::string(kManifestName) + ": " + problem;
        return result;
    }
    ++result.files_written;
    return result;
}

}  // namespace tessaloon::exchange
