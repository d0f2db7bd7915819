/*
 * Connects the files of a linked folder with the tilesets of the editor state. A path is resolved
 * by looking it up among the files linked_files lists for its tileset, and the file found is then
 * imported as an action of its own. In the other direction, digests taken before and after an edit
 * are compared to find the tilesets whose files need writing again.
 */
#include "exchange/linked_folder.hpp"

#include <functional>
#include <string_view>

#include "exchange/folder_layout.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/import_report.hpp"
#include "exchange/stored_tiles.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::TilesetNumber;

// Compares with the generated folder names and parses no number, so only the exact spelling of a
// folder matches.
std::optional<TilesetNumber> tileset_of_folder(std::string_view name) {
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        if (tileset_folder_name(TilesetNumber{t}) == name) return TilesetNumber{t};
    }
    return std::nullopt;
}

// The standard promises equal std::hash results only within one run of the program, so digests can
// be compared in memory but not kept in a file.
std::size_t digest_of(std::span<const std::uint8_t> bytes) {
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Mixes the next digest into the running one, so that the order of the parts counts.
std::size_t mixed(std::size_t running, std::size_t next) {
    constexpr std::size_t kGoldenRatio = 0x9E3779B97F4A7C15u;
    // A plain XOR would give the same result for swapped parts and cancel out equal ones; the
    // shifts of the running value prevent both.
    return running ^ (next + kGoldenRatio + (running << 6) + (running >> 2));
}

std::size_t tileset_digest(const workspace::EditorState& state, TilesetNumber t) {
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    std::size_t digest = digest_of(stored_tiles(tileset));
    digest = mixed(digest, digest_of(tileset.arrangements));
    // Hashes all property bytes as one run from the first, which relies on the nested arrays lying
    // in place without gaps.
    digest = mixed(digest, digest_of({tileset.properties.front().data(), sizeof tileset.properties}));
    for (int position = 0; position < tileset.catalogue.count; ++position) {
        const auto colours = palette_entry_colours(state, t, position);
        // An entry whose palette can't be read adds nothing to the digest, and the entries after
        // it still count.
        if (!colours) continue;
        digest = mixed(digest, digest_of({reinterpret_cast<const std::uint8_t*>(colours->data()),
                                          colours->size() * sizeof(workspace::Bgr555)}));
    }
    return digest;
}

}  // namespace

std::optional<TilesetFile> linked_file(const workspace::Workspace& workspace, const std::filesystem::path& relative) {
    // After normalising, exactly two parts must remain: "./tileset-06/tiles.png" is accepted,
    // "tileset-06" and "tileset-06/old/tiles.png" are not.
    const std::filesystem::path normal = relative.lexically_normal();
    auto part = normal.begin();
    if (part == normal.end()) return std::nullopt;
    const std::optional<TilesetNumber> t = tileset_of_folder(part->string());
    if (!t || ++part == normal.end()) return std::nullopt;
    const std::string name = part->string();
    if (++part != normal.end()) return std::nullopt;
    for (TilesetFile& file : linked_files(workspace, *t)) {
        // The list is a temporary that lives until the loop ends, so the match can be moved out of
        // it.
        if (file.name == name) return std::move(file);
    }
    return std::nullopt;
}

std::vector<TilesetFile> linked_files(const workspace::Workspace& workspace, TilesetNumber t) {
    std::vector<TilesetFile> files;
    const workspace::PaletteCatalogue& catalogue = workspace.tileset(t).catalogue;
    // The palettes have to stay ahead of the sheet, whose colours are matched against them on
    // import.
    for (int position = 0; position < catalogue.count; ++position)
        files.push_back({t, palette_file_name(catalogue.entries[std::size_t(position)])});
    files.push_back({t, std::string(kTileSheetName)});
    files.push_back({t, std::string(kArrangementsName)});
    return files;
}

std::string linked_file_path(const TilesetFile& file) { return tileset_folder_name(file.tileset) + "/" + file.name; }

FolderImportResult import_linked_file(workspace::EditorState& state, const std::filesystem::path& folder,
                                      const TilesetFile& file) {
    return import_tileset_file(state, folder, file, "Import " + linked_file_path(file));
}

std::string linked_import_text(const TilesetFile& file, const FolderImportResult& result) {
    // Relies on a result that wasn't imported carrying at least one refusal.
    if (!result.imported()) return result.refusals.front().message();
    const std::string changes = tileset_changes_text(result.changes[std::size_t(file.tileset.value)]);
    return "Imported " + linked_file_path(file) + (changes.empty() ? std::string() : ": " + changes);
}

TilesetDigests tileset_digests(const workspace::EditorState& state) {
    TilesetDigests digests{};
    for (int t = 0; t < workspace::kTilesetCount; ++t)
        digests[std::size_t(t)] = tileset_digest(state, TilesetNumber{t});
    return digests;
}

// Both arrays are indexed by tileset number. An edit to a palette that several tilesets share
// changes the digest of each, so all of them are listed.
std::vector<TilesetNumber> changed_tilesets(const TilesetDigests& before, const TilesetDigests& after) {
    std::vector<TilesetNumber> changed;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        if (before[std::size_t(t)] != after[std::size_t(t)]) changed.push_back(TilesetNumber{t});
    }
    return changed;
}

}  // namespace tessaloon::exchange
