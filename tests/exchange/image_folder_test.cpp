/*
 * Checks that a folder written by export_image_folder comes back through import_image_folder with
 * edits applied, damage refused and the editor's data otherwise as it was. One export serves the
 * whole suite; a test edits or spoils files in `folder`, takes a Snapshot of `state`, imports, and
 * compares `state` with the snapshot. Loops over damaged files call restore_folder first, so that
 * one case's damage does not reach the next. Sheets are redrawn either indexed with the export's
 * palette, which the import reads by index, or as RGBA, which it reads by colour. The two tests at
 * the end import with little memory to spare and judge the outcome by the text handed back.
 */
#include "exchange/image_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "exchange/current_exchange.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/json_text.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/png_picture.hpp"
#include "exchange/tile_sheet.hpp"
#include "exported_folder_fixture.hpp"
#include "support/memory_limit.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"
#include "test_png.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::exchange {
namespace {

using testing::file_bytes;
using ::testing::HasSubstr;
using workspace::EditorState;
using workspace::TilesetNumber;

// A tileset with two palettes or more, so entry 1 exists.
constexpr int kEditedTileset = 2;
// Tiles are 8 × 8 pixels, so this is 32 tiles across and 28 down, the 896 tiles of a sheet. It
// fits the layout of 32 columns only; the same tiles 16 across take 128 × 448 pixels.
constexpr PictureSize kSheetSize{256, 224};

// The helpers read `folder` and `state` as they stand when called. Sheet colours come from
// `state`, not from the palette file on disk, so after a test rewrites that file it has to pass
// the new colours to rgba_sheet itself.
class ImageFolderTest : public ExportedFolderTest {
protected:
    // gtest runs this once before the suite's first test, so the export is not repeated for each
    // one. The sheets are drawn with subpalette 2 of entry 1, which is colours 32 to 47 of that
    // entry's 96; tests that change a sheet colour index the palette file as 2 * 16 + n.
    static void SetUpTestSuite() {
        export_pristine({.seed = 4, .relocated_tileset = 9}, {.palette_entry = 1, .subpalette = 2});
    }

    // The base class goes first because `state` is read right after it. A fatal failure here makes
    // gtest skip the test body, so entries[1] is not used for a tileset that has a single palette.
    void SetUp() override {
        ExportedFolderTest::SetUp();
        ASSERT_GE(state->workspace.tileset(TilesetNumber{kEditedTileset}).catalogue.count, 2);
    }

    // Tileset 2 with "tiles.png" gives folder/tileset-02/tiles.png. The path is only built, not
    // checked, so it also serves for files a test expects to be absent.
    std::filesystem::path tileset_file(int t, std::string_view name) const {
        return folder / tileset_folder_name(TilesetNumber{t}) / name;
    }

    // Entry 1 is the palette the sheet is drawn with, so changing this file also changes what an
    // RGBA sheet is matched against. The tileset needs two entries; SetUp makes sure of that for
    // kEditedTileset alone.
    std::filesystem::path sheet_palette_file(int t) const {
        const auto& entry = state->workspace.tileset(TilesetNumber{t}).catalogue.entries[1];
        return tileset_file(t, palette_file_name(entry));
    }

    // Indices come row by row, pixel (x, y) at y * 256 + x, so indices[100] is in the top row of
    // tile 12. The sheet is decoded as kSheetSize, which rules out calling this after an export 16
    // tiles across.
    std::vector<std::uint8_t> tile_sheet_indices(int t) const {
        return decode_png(file_bytes(tileset_file(t, kTileSheetName)), kSheetSize).value().indices;
    }

    // The colours the export drew tileset t's sheet with: subpalette 2 of entry 1, or of the
    // first entry when the tileset has only one.
    SheetColours sheet_subpalette(int t) const {
        // The fallback to entry 0 is needed because the helpers are also called for tilesets 1 and
        // 15, whose number of palettes SetUp does not check.
        const int entries = state->workspace.tileset(TilesetNumber{t}).catalogue.count;
        return *sheet_colours(*state, TilesetNumber{t}, entries > 1 ? 1 : 0, 2);
    }

    // An indexed sheet of tileset t with the export's palette, so that it reads by index.
    std::vector<std::uint8_t> indexed_sheet(int t, const std::vector<std::uint8_t>& indices) const {
        // The array starts without values; the transform fills all of it because a subpalette has
        // exactly 16 colours.
        std::array<workspace::DisplayColour, 16> palette;
        std::ranges::transform(sheet_subpalette(t).colours, palette.begin(), workspace::to_display);
        return encode_indexed_png(kSheetSize, indices, palette);
    }

    // The sheet of tileset t as RGBA, each index drawn with `colours`.
    std::vector<std::uint8_t> rgba_sheet(int t, const SubpaletteColours& colours,
                                         std::function<void(std::vector<std::uint32_t>&)> change = {}) const {
        // A display colour is 0xRRGGBB. Shifting it by 8 and setting the low byte gives an opaque
        // 0xRRGGBBAA pixel, so #F8A000 becomes 0xF8A000FF.
        std::vector<std::uint32_t> pixels;
        for (const std::uint8_t index : tile_sheet_indices(t))
            pixels.push_back(workspace::to_display(colours[index]).value << 8 | 0xFF);
        // The hook sees the finished pixels just before encoding, so a caller can put in a colour
        // that `colours` does not hold. Calling an empty std::function would throw
        // std::bad_function_call, hence the test.
        if (change) change(pixels);
        return rgba_png(256, 224, pixels);
    }
};

// Every file and folder under `root` with its bytes (a folder with none): a temporary left
// behind, or a file half replaced, shows.
std::map<std::string, std::vector<std::uint8_t>> folder_contents(const std::filesystem::path& root) {
    // A map keeps the names sorted, so two folders compare equal whatever order the directory
    // iterator visits them in.
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Names are taken relative to the root, which lets the contents of two different folders
        // be compared directly.
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        contents[name] = entry.is_regular_file() ? file_bytes(entry.path()) : std::vector<std::uint8_t>{};
    }
    return contents;
}

// A disk that runs out while the files are written: whichever file meets it, the folder keeps
// every old file as it was and gains nothing, an empty folder stays empty and a missing one
// is not left behind. The same export without the fault does replace the files.
TEST_F(ImageFolderTest, AnExportThatFailsPartWayLeavesTheFolderAsItWas) {
    // Flipping bits in the image makes the next export differ from the files already in the
    // folder. Without this, a failed export that had replaced some files would leave the same
    // bytes and pass unseen; the last check of the test confirms the difference.
    state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics[0] ^= 0xFF;
    state->workspace.tileset(TilesetNumber{kEditedTileset}).arrangements[0] ^= 0x01;
    const FolderExportOptions options{.palette_entry = 1, .subpalette = 2};
    const auto before = folder_contents(folder);
    // A complete export to another place gives two things: the number of files, from which the
    // failing positions are chosen, and the contents a successful export into `folder` must have.
    const Result<ExportedFolder> elsewhere = export_image_folder(*state, temporary / "elsewhere", options);
    ASSERT_TRUE(elsewhere.has_value()) << elsewhere.error().text();
    const auto files = std::size_t(elsewhere->files_written);
    // With this many files the positions 0, files / 2 and files - 1 are well apart: the failure
    // comes before any file is done, half way through, and when all the others are done.
    ASSERT_GT(files, 100u);

    const std::filesystem::path empty = temporary / "empty";
    std::filesystem::create_directory(empty);
    const std::filesystem::path missing = temporary / "missing";
    // The first file written is the first tileset's sheet and the last the manifest; the failure
    // names the file it met.
    const std::string no_space = std::string(": cannot be written: ") + std::strerror(ENOSPC);
    // The middle case checks only the reason, because which file stands at files / 2 depends on
    // how many palettes each tileset has.
    const struct {
        std::size_t failing;
        std::string says;
    } failures[] = {
        {0, "tileset-00/tiles.png" + no_space}, {files / 2, no_space}, {files - 1, "manifest.json" + no_space}};
    for (const auto& failure : failures) {
        const std::size_t failing = failure.failing;
        SCOPED_TRACE("file " + std::to_string(failing) + " of " + std::to_string(files) + " fails");
        // The function is asked with a file's position and answers with an errno value, where 0
        // means no failure. `failing` is captured by value.
        const auto out_of_space = [failing](std::size_t file) { return file == failing ? ENOSPC : 0; };
        // The third target lies two levels below anything that exists, so the failed export has to
        // take away both `deeper` and `missing`, not just the innermost folder.
        for (const std::filesystem::path& target : {folder, empty, missing / "deeper"}) {
            // Each export gets a group of its own, so that file positions are counted from 0 again
            // and nothing is carried over from the failed export before it.
            io::FileGroup group(out_of_space);
            const Result<ExportedFolder> result = export_image_folder(*state, target, options, group);
            ASSERT_FALSE(result.has_value()) << target;
            EXPECT_THAT(result.error().text(), HasSubstr(failure.says));
        }
        EXPECT_EQ(folder_contents(folder), before);
        EXPECT_TRUE(std::filesystem::is_empty(empty));
        EXPECT_FALSE(std::filesystem::exists(missing));
    }

    // The same options without the fault show that it was the injected error that stopped the
    // exports above, and that the failures left nothing behind that hinders a later one.
    const Result<ExportedFolder> result = export_image_folder(*state, folder, options);
    ASSERT_TRUE(result.has_value()) << result.error().text();
    EXPECT_EQ(folder_contents(folder), folder_contents(temporary / "elsewhere"));
    EXPECT_NE(folder_contents(folder), before);
}

TEST_F(ImageFolderTest, AnUntouchedFolderChangesNothing) {
    const Snapshot before(*state);
    const FolderImportResult result = import_image_folder(*state, folder);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty list of refusals that a successful import leaves. The other tests rely on this
    // too.
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    for (const TilesetChanges& changes : result.changes) {
        EXPECT_FALSE(changes.any());
        // `tiles` is filled even though nothing changed: it tells that the sheet was read, and
        // how. It has to be checked before it is dereferenced.
        ASSERT_TRUE(changes.tiles);
        EXPECT_EQ(changes.tiles->reading, SheetReading::by_index);
    }
    EXPECT_TRUE(same_data(*state, before));
}

// Checks the manifest against both the catalogue in `state` and the files on disk, so a name that
// is listed but not written, or written under another name, is caught. Palettes are listed in
// catalogue order, which is why one position indexes both.
TEST_F(ImageFolderTest, TheManifestNamesTheImageAndEachTilesetsFiles) {
    const std::vector<std::uint8_t> text = file_bytes(folder / kManifestName);
    const auto manifest = Json::parse(text);
    EXPECT_EQ(manifest["format"], kFolderFormatName);
    EXPECT_EQ(manifest["version"], 2);
    EXPECT_EQ(manifest["pictures"], true);
    ASSERT_EQ(manifest["tilesets"].size(), 20u);
    // The list is indexed by position; the check of "number" that follows shows that position and
    // tileset number agree.
    const auto& tileset = manifest["tilesets"][kEditedTileset];
    EXPECT_EQ(tileset["number"], kEditedTileset);
    EXPECT_EQ(tileset["folder"], "tileset-02");
    EXPECT_EQ(tileset["columns"], 32);
    EXPECT_EQ(tileset["arrangements_picture"], "arrangements.png");
    EXPECT_EQ(tileset["tile_sheet_palette"]["entry"], 1);
    EXPECT_EQ(tileset["tile_sheet_palette"]["subpalette"], 2);
    const auto& catalogue = state->workspace.tileset(TilesetNumber{kEditedTileset}).catalogue;
    ASSERT_EQ(tileset["palettes"].size(), std::size_t(catalogue.count));
    for (int position = 0; position < catalogue.count; ++position) {
        const std::string name = palette_file_name(catalogue.entries[std::size_t(position)]);
        EXPECT_EQ(tileset["palettes"][std::size_t(position)]["file"], name);
        EXPECT_TRUE(std::filesystem::exists(tileset_file(kEditedTileset, name))) << name;
    }
    for (const auto name : {kTileSheetName, kArrangementsName, kArrangementsPictureName})
        EXPECT_TRUE(std::filesystem::exists(tileset_file(kEditedTileset, name))) << name;
}

TEST_F(ImageFolderTest, AChangedTileSheetChangesThatTilesetAlone) {
    std::vector<std::uint8_t> indices = tile_sheet_indices(kEditedTileset);
    // Adding 1 modulo 16 gives a different index whatever the old one was, 15 becoming 0, and
    // stays within the 16 colours. One pixel lies in one tile, hence the single changed tile
    // expected below.
    indices[100] = static_cast<std::uint8_t>((indices[100] + 1) % 16);
    write_bytes(tileset_file(kEditedTileset, kTileSheetName), indexed_sheet(kEditedTileset, indices));
    const Snapshot before(*state);
    // At 32 bytes a tile, the sheet's tiles 0 to 895 take bytes 0 to 0x6FFF. Byte 0x7000 is the
    // first one past them, so an import that wrote beyond the sheet's 896 tiles would show here.
    const std::uint8_t last_stored_byte = state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics[0x7000];

    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    ASSERT_TRUE(result.changes[kEditedTileset].tiles);
    EXPECT_EQ(result.changes[kEditedTileset].tiles->reading, SheetReading::by_index);
    EXPECT_EQ(result.changes[kEditedTileset].tiles->tiles_changed, 1);
    const workspace::Tileset& edited = state->workspace.tileset(TilesetNumber{kEditedTileset});
    EXPECT_TRUE(edited.graphics_modified);
    EXPECT_FALSE(edited.arrangements_modified);
    EXPECT_EQ(edited.graphics[0x7000], last_stored_byte) << "the byte of tile 896 is not the sheet's";
    EXPECT_TRUE(state->unsaved_changes);
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        if (t == kEditedTileset) continue;
        const workspace::Tileset& other = state->workspace.tileset(TilesetNumber{t});
        // The flags are compared with the snapshot instead of with false, so the check holds
        // whatever state the tileset was in before the import.
        EXPECT_EQ(other.graphics_modified, before.tileset(t).graphics_modified) << t;
        EXPECT_EQ(other.graphics, before.tileset(t).graphics) << t;
    }
}

TEST_F(ImageFolderTest, OneUndoTakesTheWholeImportBack) {
    const Snapshot before(*state);
    // Three sheets, one arrangements file and one palette file, spread over four tilesets, so the
    // import has to join changes of different kinds and places into one action.
    for (const int t : {1, kEditedTileset, 15}) {
        std::vector<std::uint8_t> indices = tile_sheet_indices(t);
        indices[7] = static_cast<std::uint8_t>((indices[7] + 3) % 16);
        write_bytes(tileset_file(t, kTileSheetName), indexed_sheet(t, indices));
    }
    write_text(tileset_file(4, kArrangementsName), R"({"arrangements": []})");
    // 96 entries is the exact size of a palette entry, so the file is accepted; the fresh
    // ColourList differs from the exported colours only in its values, not in its count.
    write_bytes(sheet_palette_file(kEditedTileset), write_palette_file(ColourList(96), PaletteFormat::raw, ""));

    ASSERT_TRUE(import_image_folder(*state, folder).imported());
    // A size of 1 means that the five changed files did not become five steps. The undo must then
    // restore everything, and the redo is checked through tileset 4, whose arrangements only this
    // import changed.
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), workspace::ActionKind::import);
    EXPECT_FALSE(same_data(*state, before));
    EXPECT_EQ(workspace::undo(*state), workspace::UndoResult::undone);
    EXPECT_TRUE(same_data(*state, before));
    EXPECT_EQ(workspace::redo(*state), workspace::RedoResult::redone);
    EXPECT_TRUE(state->workspace.tileset(TilesetNumber{4}).arrangements_modified);
}

// Palette and sheet are changed together. If the sheet were matched against the colours the image
// had before the import, the new colour would not be found and the sheet would be refused. The
// expected result is a changed palette with the tiles' indices left alone.
TEST_F(ImageFolderTest, AnRgbSheetIsMatchedAgainstThePaletteAsTheImportLeavesIt) {
    // Colour 5 of subpalette 2 becomes a colour no subpalette had; the sheet is drawn with it.
    const auto colours = read_palette_file(file_bytes(sheet_palette_file(kEditedTileset)));
    ASSERT_TRUE(colours.has_value());
    ColourList changed = colours.value();
    changed[2 * 16 + 5] = workspace::to_bgr555({1, 2, 3});
    write_bytes(sheet_palette_file(kEditedTileset), write_palette_file(changed, PaletteFormat::gimp, "changed"));
    SubpaletteColours subpalette;
    // The sheet's subpalette starts at 2 * 16 = 32, so the changed colour 37 of the file becomes
    // index 5 here and is used for each pixel of that index.
    std::copy_n(changed.begin() + 32, 16, subpalette.begin());
    write_bytes(tileset_file(kEditedTileset, kTileSheetName), rgba_sheet(kEditedTileset, subpalette));
    const auto tiles_before = state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics;

    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    EXPECT_EQ(result.changes[kEditedTileset].palettes, 1);
    EXPECT_EQ(state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics, tiles_before);
    EXPECT_EQ(result.changes[kEditedTileset].tiles->reading, SheetReading::by_colour);
    const auto written = palette_entry_colours(*state, TilesetNumber{kEditedTileset}, 1);
    EXPECT_EQ((*written)[2 * 16 + 5], workspace::to_bgr555({1, 2, 3}));
}

// Files of a tileset may be absent one by one or with their whole folder, and the import still
// succeeds. The manifest is different: the next test has its absence refused.
TEST_F(ImageFolderTest, MissingFilesLeaveTheirPartAsItIs) {
    for (const auto name : {kTileSheetName, kArrangementsName})
        std::filesystem::remove(tileset_file(kEditedTileset, name));
    std::filesystem::remove_all(folder / tileset_folder_name(TilesetNumber{7}));
    const Snapshot before(*state);
    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    EXPECT_TRUE(same_data(*state, before));
}

TEST_F(ImageFolderTest, ARefusedImportChangesNothingAndNamesTheFilePlaceAndReason) {
    const std::string tiles = "tileset-02/tiles.png";
    const std::string arrangements = "tileset-02/arrangements.json";
    // The refusal names the subpalette in the program's own words, so the expected text is built
    // with the same function instead of being spelled out.
    const std::string sheet_colour_name = subpalette_name(state->workspace, TilesetNumber{kEditedTileset}, 1, 2);
    struct Case {
        const char* what;
        // The damage is a function, not done while the table is built, because it must be applied
        // to a freshly restored folder, one case at a time.
        std::function<void()> damage;
        std::string file;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"no manifest", [&] { std::filesystem::remove(folder / kManifestName); }, "manifest.json", "is missing"},
        {"a manifest that is not JSON", [&] { write_text(folder / kManifestName, "{\"format\": "); }, "manifest.json",
         "is not valid JSON"},
        {"a manifest of another format",
         [&] { write_text(folder / kManifestName, R"({"format": "x", "version": 1})"); }, "manifest.json",
         "is not the manifest of an image folder"},
        {"a manifest naming tileset 20",
         [&] {
             write_text(folder / kManifestName,
                        R"({"format": "tessaloon-tiles image folder", "version": 1, "tilesets": [{"number": 20}]})");
         },
         "manifest.json", "\"number\" of item 0 of \"tilesets\" must be a whole number 0..19"},
        {"a manifest of version 3",
         [&] {
             write_text(folder / kManifestName,
                        R"({"format": "tessaloon-tiles image folder", "version": 3, "tilesets": []})");
         },
         "manifest.json", "\"version\" is 3; this program reads image folders of version 1 and 2"},
        {"a manifest with a sheet 20 tiles across",
         [&] {
             write_text(folder / kManifestName, R"({"format": "tessaloon-tiles image folder", "version": 2,
                        "tilesets": [{"number": 2, "columns": 20}]})");
         },
         "manifest.json", "\"columns\" of item 0 of \"tilesets\" must be 16 or 32"},
        {"a sheet of the wrong size",
         [&] {
             // 456 rows are 57 rows of tiles, one more than the 56 that a sheet 16 tiles across
             // has. The width alone would be accepted, so this case tests the height.
             write_bytes(tileset_file(kEditedTileset, kTileSheetName),
                         indexed_png(128, 456, std::vector<std::uint8_t>(128 * 456)));
         },
         tiles,
         "is 128 × 456 pixels; a sheet of 896 tiles is 256 × 224 pixels (32 tiles across) or 128 × 448 pixels (16 "
         "tiles across)"},
        {"a colour not in the subpalette",
         [&] {
             write_bytes(tileset_file(kEditedTileset, kTileSheetName),
                         rgba_sheet(kEditedTileset, sheet_subpalette(kEditedTileset).colours,
                                    [](std::vector<std::uint32_t>& pixels) { pixels[201 * 256 + 37] = 0xF8A000FF; }));
         },
         tiles, "pixel (37, 201) of tile 804 is #F8A000, which " + sheet_colour_name + " does not hold; the nearest"},
        {"more colours than the palette has",
         [&] {
             std::vector<std::uint8_t> indices(256 * 224);
             // Counting modulo 17 first reaches index 16 at pixel 16 of the top row, in tile 16 /
             // 8 = 2. The file's palette has 16 colours, 0 to 15, so that is the first pixel out
             // of range.
             for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 17);
             write_bytes(tileset_file(kEditedTileset, kTileSheetName),
                         png_file(256, 224, 8, SPNG_COLOR_TYPE_INDEXED, indices, dark_greys(16)));
         },
         tiles, "pixel (16, 0) of tile 2 has colour index 16, beyond the 16 colours of the file's palette"},
        {"a truncated sheet",
         [&] {
             auto png = file_bytes(tileset_file(kEditedTileset, kTileSheetName));
             // A PNG ends with an IEND chunk of 12 bytes, so cutting 20 also takes the last 8
             // bytes of the chunk before it. The file still starts like a proper PNG.
             png.erase(png.end() - 20, png.end());
             write_bytes(tileset_file(kEditedTileset, kTileSheetName), png);
         },
         tiles, "is not a readable PNG file"},
        {"bad JSON", [&] { write_text(tileset_file(kEditedTileset, kArrangementsName), "{\"arrangements\": [}"); },
         arrangements, "is not valid JSON: parse error at line 1"},
        {"an entry field out of range",
         [&] {
             auto text = file_bytes(tileset_file(kEditedTileset, kArrangementsName));
             std::string json(text.begin(), text.end());
             // The searched text is 10 characters long, so the position found plus 10 is the digit
             // right after the colon. The first match belongs to cell 0 of arrangement 0, as the
             // refusal says; this needs the exported file to have no space after the colon.
             json.replace(json.find("\"palette\":") + 10, 1, "9");
             write_text(tileset_file(kEditedTileset, kArrangementsName), json);
         },
         arrangements, "\"palette\" of arrangement 0, cell 0 is 9; it takes 0..7"},
        {"a palette of 40 colours",
         [&] {
             write_bytes(sheet_palette_file(kEditedTileset),
                         write_palette_file(ColourList(40), PaletteFormat::gimp, "short"));
         },
         "tileset-02/" + sheet_palette_file(kEditedTileset).filename().string(),
         "holds 40 colours; a palette entry has 96 (6 subpalettes of 16)"},
        {"a folder where a file should be",
         [&] {
             std::filesystem::remove(tileset_file(kEditedTileset, kTileSheetName));
             // The old file has to go first, since a directory cannot be created under a name that
             // a file holds. The path then exists but reading it fails, which is a refusal and not
             // the same as a missing file.
             std::filesystem::create_directory(tileset_file(kEditedTileset, kTileSheetName));
         },
         tiles, "cannot be read"},
    };
    // One snapshot serves all the cases, as no refused import may change the state; a change made
    // by one case would also show in those after it.
    const Snapshot before(*state);
    for (const Case& test : cases) {
        restore_folder();
        test.damage();
        // A second bad file in another tileset is reported too.
        write_text(tileset_file(11, kArrangementsName), "[]");

        const FolderImportResult result = import_image_folder(*state, folder);
        ASSERT_FALSE(result.imported()) << test.what;
        EXPECT_EQ(result.refusals.front().file, test.file) << test.what;
        EXPECT_THAT(result.refusals.front().problem, HasSubstr(test.problem)) << test.what;
        // With a readable manifest both bad files must be listed, tileset 2 before tileset 11, so
        // the import does not stop at the first. For a bad manifest only the first refusal is
        // checked.
        if (test.file != "manifest.json") {
            ASSERT_EQ(result.refusals.size(), 2u) << test.what;
            EXPECT_EQ(result.refusals.back().message(), "tileset-11/arrangements.json: is not a JSON object");
        }
        EXPECT_TRUE(same_data(*state, before)) << test.what;
    }
}

TEST_F(ImageFolderTest, AFolderOfEitherLayoutWithOrWithoutPicturesComesBackUnchanged) {
    // The order matters, since each export goes over the last one. The third export, without
    // pictures, meets a folder that has them, so the check for absent files shows that stale
    // pictures are removed and not merely left unwritten.
    const struct {
        SheetColumns columns;
        bool pictures;
        PictureSize sheet;
    } exports[] = {{SheetColumns::thirty_two, true, {256, 224}},
                   {SheetColumns::sixteen, true, {128, 448}},
                   {SheetColumns::thirty_two, false, {256, 224}},
                   {SheetColumns::sixteen, false, {128, 448}}};
    const Snapshot before(*state);
    for (const auto& test : exports) {
        const std::string what = std::to_string(tiles_across(test.columns)) + (test.pictures ? " with" : " without");
        // Over the folder of the last export, as a script that re-exports does.
        const Result<ExportedFolder> exported = export_image_folder(
            *state, folder, {.palette_entry = 1, .subpalette = 2, .columns = test.columns, .pictures = test.pictures});
        ASSERT_TRUE(exported.has_value()) << what << ": " << exported.error().text();
        const auto manifest = Json::parse(file_bytes(folder / kManifestName));
        EXPECT_EQ(manifest["pictures"], test.pictures) << what;
        EXPECT_EQ(manifest["tilesets"][0]["columns"], tiles_across(test.columns)) << what;
        EXPECT_EQ(manifest["tilesets"][0].contains("arrangements_picture"), test.pictures) << what;
        for (int t = 0; t < workspace::kTilesetCount; ++t) {
            EXPECT_EQ(std::filesystem::exists(tileset_file(t, kArrangementsPictureName)), test.pictures)
                << what << ", tileset " << t;
        }
        // The size is read from the file itself, so a manifest that states the right number of
        // columns over a sheet of the other layout does not pass.
        EXPECT_EQ(read_png_size(file_bytes(tileset_file(kEditedTileset, kTileSheetName))).value(), test.sheet) << what;

        const FolderImportResult result = import_image_folder(*state, folder);
        ASSERT_TRUE(result.imported()) << what << ": " << result.refusals.front().message();
        for (const TilesetChanges& changes : result.changes) {
            EXPECT_FALSE(changes.any()) << what;
            EXPECT_EQ(changes.tiles->reading, SheetReading::by_index) << what;
        }
        EXPECT_TRUE(same_data(*state, before)) << what;
    }
}

TEST_F(ImageFolderTest, AVersionOneManifestReadsItsSheetsSixteenAcross) {
    ASSERT_TRUE(
        export_image_folder(*state, folder, {.palette_entry = 1, .subpalette = 2, .columns = SheetColumns::sixteen})
            .has_value());
    // Turns a current manifest into one of version 1 by lowering the number and removing the two
    // keys that version lacks. The sheets on disk stay 16 across, so the import has to find the
    // layout without "columns".
    auto manifest = Json::parse(file_bytes(folder / kManifestName));
    manifest["version"] = 1;
    manifest.erase("pictures");
    // The loop variable is a reference so that the erase reaches the manifest and not a copy of
    // it.
    for (auto& tileset : manifest["tilesets"]) tileset.erase("columns");
    write_text(folder / kManifestName, manifest.dump(2));
    const Snapshot before(*state);

    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    EXPECT_EQ(result.changes[kEditedTileset].tiles->reading, SheetReading::by_index);
    EXPECT_TRUE(same_data(*state, before));
}

TEST_F(ImageFolderTest, ASheetResavedAsRgbKeepsTheIndicesOfAColourTheSubpaletteHoldsTwice) {
    // Colour 7 of the sheet's subpalette becomes colour 3, so every pixel of either index is
    // drawn alike; read by colour, each keeps the index it has.
    auto colours = read_palette_file(file_bytes(sheet_palette_file(kEditedTileset))).value();
    colours[2 * 16 + 7] = colours[2 * 16 + 3];
    write_bytes(sheet_palette_file(kEditedTileset), write_palette_file(colours, PaletteFormat::gimp, "twins"));
    SubpaletteColours subpalette;
    std::copy_n(colours.begin() + 32, 16, subpalette.begin());
    const std::vector<std::uint8_t> indices = tile_sheet_indices(kEditedTileset);
    // Both indices have to occur in the sheet, or the test would prove nothing: a reader that
    // always took the first match would turn each 7 into 3, and only real pixels of index 7 reveal
    // that.
    ASSERT_GT(std::ranges::count(indices, 7), 0);
    ASSERT_GT(std::ranges::count(indices, 3), 0);
    write_bytes(tileset_file(kEditedTileset, kTileSheetName), rgba_sheet(kEditedTileset, subpalette));
    const auto tiles_before = state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics;

    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    EXPECT_EQ(result.changes[kEditedTileset].tiles->reading, SheetReading::by_colour);
    EXPECT_EQ(result.changes[kEditedTileset].tiles->tiles_changed, 0);
    EXPECT_EQ(state->workspace.tileset(TilesetNumber{kEditedTileset}).graphics, tiles_before);
    EXPECT_EQ(tileset_changes_text(result.changes[kEditedTileset]),
              "read by colour, 0 tiles changed; 1 palette changed");
}

// The sheet and palettes of tileset 4 are untouched, so the report has to speak of a sheet with 0
// tiles changed and of the arrangements only. An empty list is a valid file that removes them all,
// unlike a missing file, which leaves them.
TEST_F(ImageFolderTest, AnEmptyArrangementsListSaysHowManyArrangementsWentAway) {
    const int count = workspace::arrangement_count(state->workspace.tileset(TilesetNumber{4}));
    ASSERT_GT(count, 1);
    write_text(tileset_file(4, kArrangementsName), R"({"version": 2, "arrangements": []})");
    const FolderImportResult result = import_image_folder(*state, folder);
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    ASSERT_TRUE(result.changes[4].arrangements);
    EXPECT_EQ(result.changes[4].arrangements->count_before, count);
    EXPECT_EQ(result.changes[4].arrangements->count_after, 0);
    EXPECT_EQ(tileset_changes_text(result.changes[4]),
              "read by index, 0 tiles changed; " + std::to_string(count) + " arrangements → 0");
    EXPECT_EQ(workspace::arrangement_count(state->workspace.tileset(TilesetNumber{4})), 0);
}

// A file too large for its kind, or one that would grow into a document far larger than the
// file, is refused, never read whole nor built up until memory runs out: the import runs in
// a child process whose memory may grow by only a little more than the largest file read,
// where a std::bad_alloc let out would end it. The last file is within every limit, but the
// memory it is given runs out while it is parsed.
TEST_F(ImageFolderTest, FilesTooLargeOrTooDeepForTheirKindAreRefusedUnderAMemoryLimit) {
    if (!testing::address_space_limits_bind()) GTEST_SKIP() << "the sanitizers reserve the address space themselves";
    constexpr std::size_t kMebibyte = std::size_t{1} << 20;
    // Adds whole pieces only and stops before `length` would be passed, so the text is at most
    // that long and may be a few bytes shorter.
    const auto repeated = [](std::string_view piece, std::size_t length) {
        std::string text;
        while (text.size() + piece.size() <= length) text += piece;
        return text;
    };
    const std::string arrangements = "tileset-02/arrangements.json";
    const std::string palette = "tileset-02/" + sheet_palette_file(kEditedTileset).filename().string();
    std::string many_members = "{\"format\": \"x\"";
    // With "format" this makes 66 members, over the limit of 64, in a file far below the size
    // limit, so only the count of members can refuse it.
    for (int k = 0; k < 65; ++k) many_members += ", \"m" + std::to_string(k) + "\": 0";
    many_members += "}";
    // Two kinds of cases. A text one byte over its limit is refused for its size; one at or just
    // below it gets past that check and must meet another. The list of zeros, for instance, has
    // 8,388,607 bytes and about 4.2 million values against 262,144 allowed. The last text has
    // exactly 8,388,608 bytes: 12 MiB hold it once, but not a second copy of its string.
    const struct {
        std::string file;
        std::string text;
        std::size_t headroom;
        std::string refusal;
    } cases[] = {
        {"manifest.json", std::string(kLargestManifest + 1, '['), 24 * kMebibyte,
         "is larger than the 1,048,576 bytes a manifest may have"},
        {"manifest.json", std::string(kLargestManifest, '['), 24 * kMebibyte, "is nested more than 16 levels deep"},
        {"manifest.json", many_members, 24 * kMebibyte, "has an object of more than 64 members"},
        {arrangements, std::string(kLargestArrangementsFile + 1, ' '), 24 * kMebibyte,
         "is larger than the 8,388,608 bytes an arrangements file may have"},
        {arrangements, repeated("{\"a\": ", kLargestArrangementsFile), 24 * kMebibyte,
         "is nested more than 16 levels deep"},
        {arrangements, "[" + repeated("0,", kLargestArrangementsFile - 3) + "0]", 24 * kMebibyte,
         "holds more than 262,144 values"},
        {palette, std::string(kLargestPaletteFile + 1, '\n'), 24 * kMebibyte,
         "is larger than the 65,536 bytes a palette file may have"},
        {"tileset-02/tiles.png", std::string(kLargestTileSheetFile + 1, '\0'), 40 * kMebibyte,
         "is larger than the 16,777,216 bytes a tile sheet may have"},
        {arrangements, "[\"" + std::string(kLargestArrangementsFile - 4, 'x') + "\"]", 12 * kMebibyte,
         std::string(kNotEnoughMemory)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.refusal);
        restore_folder();
        write_text(folder / c.file, c.text);
        // The snapshot and the comparison are made inside the function because the import changes
        // the child's copy of `state`; the parent's copy would look untouched whatever happened.
        // Only the returned text crosses back.
        const auto refusals = testing::run_with_memory_headroom(c.headroom, [&] {
            const Snapshot before(*state);
            std::string text;
            for (const Refusal& refusal : import_image_folder(*state, folder).refusals)
                text += refusal.message() + "\n";
            return same_data(*state, before) ? text : text + "and something was applied\n";
        });
        ASSERT_TRUE(refusals) << "the import ended the process";
        // Comparing the whole text demands exactly one refusal, and the note about applied changes
        // would break the match too.
        EXPECT_EQ(*refusals, c.file + ": " + c.refusal + "\n");
    }
}

// The window's File → Import reads one file of a kind and refuses it as the folder import
// does; the memory given here is enough to read the file, not to parse it.
TEST_F(ImageFolderTest, TheWindowsImportRefusesAFileItHasNoMemoryForAndChangesNothing) {
    if (!testing::address_space_limits_bind()) GTEST_SKIP() << "the sanitizers reserve the address space themselves";
    const std::filesystem::path file = temporary / "arrangements.json";
    write_text(file, "[\"" + std::string(kLargestArrangementsFile - 4, 'x') + "\"]");
    // The three outcomes give different texts: "not read" if memory ran out too early, the plain
    // refusal if parsing ran out, and an added note if data changed. The file takes 8 MiB of the
    // 12, so reading should succeed and parsing should not.
    const auto problem = testing::run_with_memory_headroom(std::size_t{12} << 20, [&] {
        const Snapshot before(*state);
        const Result<std::vector<std::uint8_t>> read = read_exchange_file(file, ExchangeFile::arrangements);
        if (!read) return "not read: " + read.error().message;
        const Result<std::string> imported = import_current_arrangements(*state, *read);
        const std::string refused = imported ? std::string() : imported.error().message;
        return same_data(*state, before) ? refused : refused + " and something was applied";
    });
    ASSERT_TRUE(problem) << "the import ended the process";
    EXPECT_EQ(*problem, kNotEnoughMemory);
}

}  // namespace
}  // namespace tessaloon::exchange
