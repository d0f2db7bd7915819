/*
 * Draws and formats tilesets of the editor state as files and gathers them in an io::FileGroup,
 * which puts them in place when it is committed. TilesetExporter adds the files of one tileset and
 * returns its manifest item; the whole-folder export collects these items into the manifest and
 * adds that last, while the export of chosen tilesets drops them. All tilesets of a run share one
 * ExportProgress and one CreatedFolders: the first failure stops further writes, and the folders
 * made so far stay only if commit() succeeds and calls keep().
 */
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// 3 MiB plus the 512-byte header: 0x300000 + 0x200, or 3,146,240 bytes.
constexpr std::uintmax_t kThreeMegabyteImage = 0x300200;

// Goes by the file length alone, which must match to the byte; any other length gets the last
// wording.
std::string image_form(std::uintmax_t file_bytes) {
    if (file_bytes == kThreeMegabyteImage) return "3 MiB HiROM image with a 512-byte header, expanded to 4 MiB";
    if (file_bytes == rom::kRomImageSize) return "4 MiB HiROM image with a 512-byte header";
    return "HiROM image with a 512-byte header, of an unusual length";
}

// The palette entry a tileset's sheet is drawn with: the one asked for when the tileset has it.
int sheet_entry(const workspace::Tileset& tileset, int asked) { return asked < tileset.catalogue.count ? asked : 0; }

// The folders an export made, removed again when it fails: only while they are empty, so
// nothing a user put there meanwhile goes.
class CreatedFolders {
public:
    CreatedFolders() = default;
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;
    ~CreatedFolders() {
        // Runs backwards because make() records parents before their children: a parent that still
        // holds a child is not empty and would not be removed.
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
            // The overload with an error code is used so that a folder that cannot be removed does
            // not throw out of the destructor.
            std::error_code ignored;
            std::filesystem::remove(*folder, ignored);
        }
    }

    // Creates the folder and those above it that are missing, or says why it could not.
    Status<> make(const std::filesystem::path& folder) {
        // Collected from the deepest folder upwards: for /x/a/b where only /x exists, this holds
        // /x/a/b and then /x/a, and the second loop creates them in reverse.
        std::vector<std::filesystem::path> missing;
        std::error_code error;
        for (auto above = folder; !above.empty() && !std::filesystem::exists(above, error);
             above = above.parent_path()) {
            missing.push_back(above);
            // A root is its own parent, so without this the walk would not end when even the root
            // is absent. A relative path ends the loop by becoming empty instead.
            if (above == above.parent_path()) break;
        }
        for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
            // A false result without an error means the folder is there already, as happens for
            // the second of a/b and a/b/ when the path ends in a slash. Only an error is a
            // failure.
            if (!std::filesystem::create_directory(*next, error) && error) return fail(error.message());
            made_.push_back(*next);
        }
        // When the path names an existing file, nothing was missing and nothing was created above,
        // so this test is what catches it.
        if (!std::filesystem::is_directory(folder, error)) return fail(std::strerror(ENOTDIR));
        return {};
    }

    // The export went through: the folders stay.
    void keep() { made_.clear(); }

private:
    // In order of creation, parents first; the destructor relies on that order.
    std::vector<std::filesystem::path> made_;
};

// What an export has done so far: the files it wrote, or the first that failed.
struct ExportProgress {
    // Counts files added to the group, so it says nothing about files in place until the group is
    // committed.
    int files_written = 0;
    std::optional<Error> failure;
};

// Writes the files of one tileset into the group and describes them for the manifest.
class TilesetExporter {
public:
    TilesetExporter(const workspace::EditorState& state, const std::filesystem::path& folder,
                    const FolderExportOptions& options, io::FileGroup& group, CreatedFolders& created,
                    ExportProgress& progress)
        : state_(state), folder_(folder), options_(options), group_(group), created_(created), progress_(progress) {}

    // Returns the manifest item of the tileset. After a failure the result is of no use: a folder
    // that cannot be made gives a null value, and a failed write lets the method run on with
    // write() and remove_stale() doing nothing. Callers must test failed() or the progress before
    // they use what was collected.
    Json export_tileset(TilesetNumber t) {
        const workspace::Tileset& tileset = state_.workspace.tileset(t);
        const std::string folder_name = tileset_folder_name(t);
        if (Status<> made = created_.make(folder_ / folder_name); !made) {
            refuse(folder_name, "cannot be created: " + made.error().message);
            return {};
        }
        const int entry = sheet_entry(tileset, options_.palette_entry);
        // Holds nothing when the entry's colours cannot be had. The sheet is then drawn in greys,
        // the picture with a default palette, and the manifest gives null as the sheet's palette.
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
            // Only queued here and carried out with the commit, so an export that fails before
            // then keeps the old picture.
            remove_stale(folder_name, kArrangementsPictureName);
        }

        Json palettes = Json::array();
        for (int position = 0; position < tileset.catalogue.count; ++position) {
            const auto entry_colours = palette_entry_colours(state_, t, position);
            // Such an entry gets neither a file nor an item in the list, so the list can be
            // shorter than the catalogue and its positions need not match catalogue positions.
            if (!entry_colours) continue;
            const std::string name = palette_file_name(tileset.catalogue.entries[std::size_t(position)]);
            const std::string text = workspace::palette_entry_text(state_.workspace, t, position);
            write(folder_name, name, write_palette_file(*entry_colours, PaletteFormat::gimp, "palette " + text));
            palettes.push_back({{"entry", text},
                                {"group", tileset.catalogue.entries[std::size_t(position)].group},
                                {"index", tileset.catalogue.entries[std::size_t(position)].index},
                                {"file", name}});
        }
        // Records the entry really used, not the one asked for: with entry 5 asked of a tileset
        // that has 3, this says 0. The import reads "entry" and "subpalette" back to learn which
        // colours to match the sheet against.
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

    bool failed() const { return progress_.failure.has_value(); }

private:
    // Keeps the first failure only, since that is the one the export reports.
    void refuse(const std::string& file, std::string problem) {
        if (!failed()) progress_.failure = Error{.message = std::move(problem), .place = file};
    }

    // Adds one file to the group unless something failed before. Empty bytes stand for a failed
    // encoding, so no empty file is ever added. Errors name the file relative to the export
    // folder, such as tileset-06/tiles.png.
    void write(const std::string& folder_name, std::string_view name, const std::vector<std::uint8_t>& bytes) {
        if (failed()) return;
        const std::string file = folder_name + "/" + std::string(name);
        if (bytes.empty()) return refuse(file, "could not be encoded");
        if (const io::FileWriteResult written = group_.add(folder_ / folder_name / name, bytes); !written.written())
            return refuse(file, "cannot be written: " + io::write_failure_reason(written));
        ++progress_.files_written;
    }

    void remove_stale(const std::string& folder_name, std::string_view name) {
        if (!failed()) group_.remove_at_commit(folder_ / folder_name / name);
    }

    // These references are kept for the exporter's whole life, so what they refer to must outlive
    // it.
    const workspace::EditorState& state_;
    const std::filesystem::path& folder_;
    const FolderExportOptions& options_;
    io::FileGroup& group_;
    CreatedFolders& created_;
    ExportProgress& progress_;
};

// The error's place is the whole folder path here, as no single file is to blame.
Status<> make_folder(CreatedFolders& created, const std::filesystem::path& folder) {
    if (Status<> made = created.make(folder); !made)
        return fail("cannot be created: " + made.error().message, folder.string());
    return {};
}

// Puts the group's files in place; the folders stay once they are.
Status<> commit(io::FileGroup& group, const std::filesystem::path& folder, CreatedFolders& created) {
    if (const io::FileWriteResult committed = group.commit(); !committed.written())
        return fail("the files could not be put in place: " + io::write_failure_reason(committed), folder.string());
    // Reached only after a successful commit. On the failure path above, the list stays filled and
    // the destructor tries to remove the new folders.
    created.keep();
    return {};
}

}  // namespace

Result<ExportedFolder> export_image_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                           const FolderExportOptions& options) {
    io::FileGroup group;
    return export_image_folder(state, folder, options, group);
}

Result<ExportedFolder> export_image_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                           const FolderExportOptions& options, io::FileGroup& group) {
    CreatedFolders created;
    if (Status<> made = make_folder(created, folder); !made) return Failure{made.error()};
    ExportProgress progress;
    TilesetExporter exporter(state, folder, options, group, created, progress);
    Json tilesets = Json::array();
    // Stops at the first tileset that fails. The incomplete list never reaches a manifest, because
    // the failure is returned before one is built.
    for (int t = 0; t < workspace::kTilesetCount && !exporter.failed(); ++t)
        tilesets.push_back(exporter.export_tileset(TilesetNumber{t}));
    if (progress.failure) return Failure{*progress.failure};

    const Json manifest = {
        {"format", kFolderFormatName},
        {"version", kFolderFormatVersion},
        {"image", {{"form", image_form(options.image_file_bytes)}, {"file_bytes", options.image_file_bytes}}},
        {"pictures", options.pictures},
        {"tilesets", std::move(tilesets)}};
    const std::string manifest_text = manifest.dump(2) + "\n";
    // A view of the text's own bytes, so manifest_text must stay alive and unchanged until the
    // group has taken them.
    const auto manifest_bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(manifest_text.data()), manifest_text.size());
    if (const io::FileWriteResult written = group.add(folder / kManifestName, manifest_bytes); !written.written())
        return fail("cannot be written: " + io::write_failure_reason(written), std::string(kManifestName));
    if (Status<> committed = commit(group, folder, created); !committed) return Failure{committed.error()};
    return ExportedFolder{progress.files_written + 1};  // and the manifest
}

Result<ExportedFolder> export_folder_tilesets(const workspace::EditorState& state, const std::filesystem::path& folder,
                                              const FolderExportOptions& options,
                                              std::span<const workspace::TilesetNumber> tilesets) {
    io::FileGroup group;
    CreatedFolders created;
    if (Status<> made = make_folder(created, folder); !made) return Failure{made.error()};
    ExportProgress progress;
    TilesetExporter exporter(state, folder, options, group, created, progress);
    for (const TilesetNumber t : tilesets) {
        if (exporter.failed()) break;
        // The returned manifest item is dropped, because this export does not rewrite the
        // manifest; the count returned below leaves the manifest out for the same reason.
        exporter.export_tileset(t);
    }
    if (progress.failure) return Failure{*progress.failure};
    if (Status<> committed = commit(group, folder, created); !committed) return Failure{committed.error()};
    return ExportedFolder{progress.files_written};
}

}  // namespace tessaloon::exchange
