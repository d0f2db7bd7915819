/*
 * Imports an image folder in two phases, so that a refused file leaves the editor state untouched.
 * read_folder() checks the manifest and has TilesetReader fill one TilesetPlan per listed tileset,
 * gathering refusals as it goes; apply_plan() runs only when there are none and makes the edits as
 * one undo action. Importing a single file takes the same path, with the list cut down to its
 * tileset and the other files skipped. Palettes are read before the tile sheet, whose colours are
 * matched against the palettes about to be applied.
 */
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "exchange/arrangements_json.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_folder.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/json_text.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/stored_tiles.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::TilesetNumber;

// What the manifest asks for one tileset.
struct ListedTileset {
    TilesetNumber number;
    // Entry and subpalette both stay 0 when the manifest item has no "tile_sheet_palette".
    int sheet_entry = 0;
    int sheet_subpalette = 0;
};

// Everything read for one tileset, checked and ready to apply.
struct TilesetPlan {
    // An empty member means there is nothing to apply: the file was missing, was not asked for, or
    // was refused, and a refusal stops the whole plan from being applied.
    std::optional<ReadSheet> tiles;
    std::optional<ArrangementTable> arrangements;
    std::vector<std::pair<int, PaletteEntryColours>> palettes;  // catalogue position, colours
};

// The list keeps the manifest's order and drives both reading and applying. The array is indexed
// by tileset number instead, so a tileset the manifest leaves out simply has an empty plan.
struct ImportPlan {
    std::vector<ListedTileset> listed;
    std::array<TilesetPlan, workspace::kTilesetCount> tilesets;
};

std::string tileset_place(int index) { return "item " + std::to_string(index) + " of \"tilesets\""; }

// Reads a required member in the range 0..largest; on failure `out` keeps its value.
Status<> whole_number(const Json& object, std::string_view name, std::string_view owner, int largest, int& out) {
    const auto member = object.find(name);
    if (member == object.end()) return fail("lacks " + member_text(name, owner));
    // The type test comes first, so 2.0 or "2" is refused before its value is asked for. An
    // unsigned number too large for 64 signed bits turns negative in the conversion and is caught
    // by the test below zero.
    if (!member->is_number_integer() || member->get<std::int64_t>() < 0 || member->get<std::int64_t>() > largest)
        return fail(member_text(name, owner) + " must be a whole number 0.." + std::to_string(largest));
    out = static_cast<int>(member->get<std::int64_t>());
    return {};
}

// The layout the export wrote, 16 or 32 tiles across. The sheet is read in the layout its size
// gives, so that one laid out again by hand is read all the same; a version 1 manifest has no
// such member.
Status<> listed_columns(const Json& item, std::string_view owner) {
    // Accepted as absent in either version, since the value is only checked and not kept.
    if (!item.contains("columns")) return {};
    int columns = 0;
    const Status<> read = whole_number(item, "columns", owner, tiles_across(SheetColumns::thirty_two), columns);
    // The first check lets 0..32 through and the second leaves the two layouts: 24 passes
    // whole_number() and is stopped here. Both cases give the same message.
    if (!read || !sheet_columns(columns)) return fail(member_text("columns", owner) + " must be 16 or 32");
    return {};
}

// Items are counted from 0 in messages, so the first one is "item 0".
Status<> listed_tileset(const Json& item, int index, const workspace::Workspace& workspace, ListedTileset& out) {
    const std::string owner = tileset_place(index);
    if (!item.is_object()) return fail(owner + " is not an object");
    int number = 0;
    // The number has to be known first: the range of "entry" below depends on how many palette
    // entries that tileset has.
    if (Status<> read = whole_number(item, "number", owner, workspace::kTilesetCount - 1, number); !read) return read;
    out.number = TilesetNumber{number};
    if (Status<> read = listed_columns(item, owner); !read) return read;
    const auto sheet = item.find("tile_sheet_palette");
    if (sheet == item.end()) return {};
    const std::string sheet_owner = "the tile sheet palette of tileset " + std::to_string(number);
    if (!sheet->is_object()) return fail(member_text("tile_sheet_palette", owner) + " is not an object");
    const int entries = workspace.tileset(out.number).catalogue.count;
    // A tileset with 3 entries takes 0..2. One with none still takes 0, the value the export
    // writes for it; without the max the upper limit would be -1 and every value would be refused.
    if (Status<> read = whole_number(*sheet, "entry", sheet_owner, std::max(entries - 1, 0), out.sheet_entry); !read)
        return read;
    return whole_number(*sheet, "subpalette", sheet_owner, workspace::kSubpaletteCount - 1, out.sheet_subpalette);
}

// Stops at the first problem, when the plan may already hold some items; the caller then throws
// the plan away.
Status<> read_manifest(const std::vector<std::uint8_t>& bytes, const workspace::Workspace& workspace,
                       ImportPlan& plan) {
    const auto parsed = parse_json({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!parsed) return Failure{parsed.error()};
    const Json& root = *parsed;
    // value() throws on anything but an object, so is_object() must be tested first. A missing
    // "format" reads as null, which differs from the name and is refused like a wrong one.
    if (!root.is_object() || root.value("format", Json()) != kFolderFormatName)
        return fail("is not the manifest of an image folder: \"format\" is not \"" + std::string(kFolderFormatName) +
                    "\"");
    const Json version = root.value("version", Json());
    if (version != kFirstFolderFormatVersion && version != kFolderFormatVersion)
        return fail("\"version\" is " + version.dump() + "; this program reads image folders of version 1 and 2");
    const auto tilesets = root.find("tilesets");
    if (tilesets == root.end() || !tilesets->is_array()) return fail("lacks the list \"tilesets\"");
    // A tileset may be listed once only. Both items would fill the same plan, and its palettes
    // would be added to the list twice.
    std::array<bool, workspace::kTilesetCount> seen{};
    for (std::size_t i = 0; i < tilesets->size(); ++i) {
        ListedTileset listed;
        if (Status<> read = listed_tileset((*tilesets)[i], int(i), workspace, listed); !read) return read;
        if (seen[std::size_t(listed.number.value)])
            return fail(tileset_place(int(i)) + " lists tileset " + std::to_string(listed.number.value) + " again");
        seen[std::size_t(listed.number.value)] = true;
        plan.listed.push_back(listed);
    }
    return {};
}

// Reads and checks the files of one tileset, adding every refusal to `refusals`.
class TilesetReader {
public:
    // `only`, when given, names the one file to read.
    TilesetReader(const workspace::EditorState& state, const std::filesystem::path& folder,
                  std::vector<Refusal>& refusals, const TilesetFile* only)
        : state_(state), folder_(folder), refusals_(refusals), only_(only) {}

    // A refused file does not stop the others from being read, so one import can report every bad
    // file. The order matters twice: the folder name is set first because read_file() and refuse()
    // build paths from it, and palettes come before tiles because the sheet's colours depend on
    // them.
    void read(const ListedTileset& listed, TilesetPlan& plan) {
        const TilesetNumber t = listed.number;
        folder_name_ = tileset_folder_name(t);
        read_palettes(t, plan);
        read_tiles(listed, plan);
        if (!wanted(kArrangementsName)) return;
        if (const auto file = read_file(kArrangementsName, ExchangeFile::arrangements)) {
            auto table = read_arrangements_json({reinterpret_cast<const char*>(file->data()), file->size()});
            if (!table) return refuse(kArrangementsName, table.error().message);
            plan.arrangements = std::move(*table);
        }
    }

private:
    // Without a file named, everything is wanted. A name that matches none of the tileset's files
    // reads nothing and causes no refusal.
    bool wanted(std::string_view name) const { return only_ == nullptr || only_->name == name; }

    // Nothing is returned both for a missing file and for a refused one. Callers need not tell
    // them apart, since the refusal is already recorded and a missing file just leaves its part
    // unchanged.
    std::optional<std::vector<std::uint8_t>> read_file(std::string_view name, ExchangeFile kind) {
        Result<std::vector<std::uint8_t>> file = read_exchange_file(folder_ / folder_name_ / name, kind);
        if (!file) {
            if (!is_missing(file.error())) refuse(name, file.error().message);
            return std::nullopt;
        }
        return std::move(*file);
    }

    void refuse(std::string_view name, std::string problem) {
        refusals_.push_back({folder_name_ + "/" + std::string(name), std::move(problem)});
    }

    void read_palettes(TilesetNumber t, TilesetPlan& plan) {
        const workspace::PaletteCatalogue& catalogue = state_.workspace.tileset(t).catalogue;
        // Goes by the catalogue of the open image, not by the manifest's "palettes" list, so a
        // palette file is found by its name even if the manifest does not mention it.
        for (int position = 0; position < catalogue.count; ++position) {
            const std::string name = palette_file_name(catalogue.entries[std::size_t(position)]);
            if (!wanted(name)) continue;
            const auto file = read_file(name, ExchangeFile::palette);
            if (!file) continue;
            const auto colours = read_palette_file(*file);
            if (!colours) {
                refuse(name, colours.error().message);
                continue;
            }
            // Must come before the copy, which writes as many colours as were read: more than 96
            // would run past the end of the entry, and fewer would leave the rest of it unset.
            if (colours->size() != std::tuple_size_v<PaletteEntryColours>) {
                refuse(name, "holds " + std::to_string(colours->size()) +
                                 " colours; a palette entry has 96 (6 subpalettes of 16)");
                continue;
            }
            PaletteEntryColours entry;
            std::ranges::copy(*colours, entry.begin());
            plan.palettes.emplace_back(position, entry);
        }
    }

    // A sheet is matched by colour against the palette as the import leaves it; one left as it
    // went out still reads by index.
    std::optional<SheetColours> sheet_colours_after_import(const ListedTileset& listed, const TilesetPlan& plan) {
        // The colours the entry has in the editor at this moment. They are used as they are when
        // no palette file was read for the sheet's entry, which is also the case when tiles.png is
        // imported on its own.
        auto now = sheet_colours(state_, listed.number, listed.sheet_entry, listed.sheet_subpalette);
        for (const auto& [position, colours] : plan.palettes) {
            if (position != listed.sheet_entry) continue;
            SheetColours after = subpalette_of(
                colours, subpalette_name(state_.workspace, listed.number, position, listed.sheet_subpalette),
                listed.sheet_subpalette);
            // Passes the present colours along beside the new ones, so that a sheet drawn before
            // its palette file was edited can still be recognised.
            if (now) after.exported_with = now->colours;
            return after;
        }
        return now;
    }

    void read_tiles(const ListedTileset& listed, TilesetPlan& plan) {
        if (!wanted(kTileSheetName)) return;
        const auto file = read_file(kTileSheetName, ExchangeFile::tile_sheet);
        if (!file) return;
        const auto colours = sheet_colours_after_import(listed, plan);
        // Happens only when the image gives no colours for the entry and no palette file supplied
        // them either.
        if (!colours) return refuse(kTileSheetName, "its palette entry lies outside the image");
        auto tiles = decode_tile_sheet(*file, *colours, {.tile_count = kStoredTileCount, .columns = std::nullopt},
                                       stored_tiles(state_.workspace.tileset(listed.number)));
        if (!tiles) return refuse(kTileSheetName, tiles.error().message);
        plan.tiles = std::move(*tiles);
    }

    const workspace::EditorState& state_;
    const std::filesystem::path& folder_;
    // The result's own list, shared by all tilesets, so refusals stand in the order in which files
    // were read.
    std::vector<Refusal>& refusals_;
    const TilesetFile* only_;
    // Belongs to the tileset being read; read() replaces it each time.
    std::string folder_name_;
};

// One action, so that one Undo takes the whole import back.
void apply_plan(workspace::EditorState& state, const ImportPlan& plan, std::string_view action_name,
                FolderImportResult& result) {
    // Everything up to end_action() belongs to this action, so each edit has to be made between
    // the two calls.
    state.undo_history.begin_action(workspace::ActionKind::import, action_name);
    for (const ListedTileset& listed : plan.listed) {
        const TilesetNumber t = listed.number;
        const TilesetPlan& tileset = plan.tilesets[std::size_t(t.value)];
        TilesetChanges& changes = result.changes[std::size_t(t.value)];
        for (const auto& [position, colours] : tileset.palettes) {
            // Counts only entries for which the write reports a change; a file equal to the
            // present palette does not add to the number.
            if (write_palette_entry(state, t, position, colours)) ++changes.palettes;
        }
        if (tileset.tiles) {
            // Pairs how the sheet was read with what applying it changed. The fixed-length view
            // needs at least kStoredTileBytes bytes of decoded tiles.
            changes.tiles =
                SheetImport{tileset.tiles->reading,
                            apply_stored_tiles(state, t, std::span(tileset.tiles->tiles).first<kStoredTileBytes>())};
        }
        if (tileset.arrangements) changes.arrangements = apply_arrangements(state, t, *tileset.arrangements);
    }
    state.undo_history.end_action();
}

// Reads and checks every file the manifest lists; the refusals say what is wrong.
std::unique_ptr<ImportPlan> read_folder(const workspace::EditorState& state, const std::filesystem::path& folder,
                                        const TilesetFile* only, FolderImportResult& result) {
    const std::string manifest_name(kManifestName);
    const Result<std::vector<std::uint8_t>> manifest =
        read_exchange_file(folder / kManifestName, ExchangeFile::manifest);
    if (!manifest) {
        // The manifest is the one file whose absence is a refusal: without it there is no telling
        // which tilesets the folder holds.
        result.refusals.push_back({manifest_name, is_missing(manifest.error())
                                                      ? "is missing; an image folder starts with its manifest"
                                                      : manifest.error().message});
        return nullptr;
    }
    auto plan = std::make_unique<ImportPlan>();
    if (Status<> read = read_manifest(*manifest, state.workspace, *plan); !read) {
        result.refusals.push_back({manifest_name, read.error().message});
        return nullptr;
    }
    if (only != nullptr) {
        // Done after the manifest was checked in full, so a bad item for another tileset refuses a
        // single-file import too.
        std::erase_if(plan->listed, [&](const ListedTileset& listed) { return listed.number != only->tileset; });
        if (plan->listed.empty()) {
            result.refusals.push_back({manifest_name, "lists no tileset " + std::to_string(only->tileset.value)});
            return nullptr;
        }
    }
    TilesetReader reader(state, folder, result.refusals, only);
    for (const ListedTileset& listed : plan->listed)
        reader.read(listed, plan->tilesets[std::size_t(listed.number.value)]);
    // Returned even if files were refused, so a plan alone does not mean it may be applied; the
    // caller has to look at the refusals as well.
    return plan;
}

FolderImportResult import_from_folder(workspace::EditorState& state, const std::filesystem::path& folder,
                                      const TilesetFile* only, std::string_view action_name) {
    FolderImportResult result;
    std::unique_ptr<ImportPlan> plan;
    // The readers refuse a file they have no memory for themselves; what else runs out while
    // the folder is read refuses the folder, before anything is applied.
    try {
        plan = read_folder(state, folder, only, result);
    } catch (const std::bad_alloc&) {
        // The place is left empty because no single file is to blame. The assignment above did not
        // happen, so the plan is still null and nothing is applied.
        result.refusals.push_back({{}, std::string(kNotEnoughMemory)});
    }
    // A null plan means reading stopped early, at the manifest or for lack of memory; a plan with
    // refusals means at least one tileset file was bad. Either way the state has not been touched
    // yet.
    if (!plan || !result.imported()) return result;
    apply_plan(state, *plan, action_name, result);
    return result;
}

}  // namespace

FolderImportResult import_image_folder(workspace::EditorState& state, const std::filesystem::path& folder) {
    return import_from_folder(state, folder, nullptr, {});
}

FolderImportResult import_tileset_file(workspace::EditorState& state, const std::filesystem::path& folder,
                                       const TilesetFile& file, std::string_view action_name) {
    return import_from_folder(state, folder, &file, action_name);
}

}  // namespace tessaloon::exchange
