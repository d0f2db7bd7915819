/*
 * Checks the import of one file of an exported folder, and the export of chosen tilesets back into
 * it. A TilesetFile names a tileset and a file in its folder; linked_file_path turns it into a
 * relative path and linked_file turns a path back into it. Tests change one file, pass it to
 * import_linked_file, and check the report, the undo history and the data against a Snapshot taken
 * earlier. The last test goes the other way: it edits the image, finds the affected tilesets by
 * comparing digests, and rewrites those alone.
 */
#include "exchange/linked_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "exchange/exchange_files.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/png_picture.hpp"
#include "exchange/tile_sheet.hpp"
#include "exported_folder_fixture.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"
#include "test_png.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::exchange {
namespace {

using testing::file_bytes;
using ::testing::HasSubstr;
using workspace::EditorState;
using workspace::TilesetNumber;

// A tileset with two palettes or more, so that its sheet is drawn with entry 1.
constexpr TilesetNumber kEdited{2};
constexpr PictureSize kSheetSize{256, 224};
// The suite's first export and the later ones must share these options. With another entry or
// subpalette the sheets would be drawn in other colours, and files of unedited tilesets would
// differ too.
const FolderExportOptions kOptions{.palette_entry = 1, .subpalette = 2};

class LinkedFolderTest : public ExportedFolderTest {
protected:
    static void SetUpTestSuite() { export_pristine({.seed = 6}, kOptions); }

    // The base class has to run first, as `state` is used right after it. If the check fails,
    // gtest skips the test body, so sheet_palette does not take entry 1 of a tileset without one.
    void SetUp() override {
        ExportedFolderTest::SetUp();
        ASSERT_GE(state->workspace.tileset(kEdited).catalogue.count, 2);
    }

    // For tiles.png of tileset 2 this is folder/tileset-02/tiles.png. The part after `folder` is
    // the same text that reports and undo names show.
    std::filesystem::path path_of(const TilesetFile& file) const { return folder / linked_file_path(file); }

    TilesetFile file_named(std::string_view name) const { return {kEdited, std::string(name)}; }

    TilesetFile sheet_palette() const {
        return file_named(palette_file_name(state->workspace.tileset(kEdited).catalogue.entries[1]));
    }

    // The sheet with one pixel's index moved on, drawn with the export's colours so that it
    // reads by index.
    std::vector<std::uint8_t> sheet_with_one_pixel_changed() const {
        std::vector<std::uint8_t> indices =
            decode_png(file_bytes(path_of(file_named(kTileSheetName))), kSheetSize).value().indices;
        // Modulo 16 keeps the index valid and always makes it a different one. Position 100 is in
        // the top row, in tile 100 / 8 = 12, so exactly one tile changes.
        indices[100] = static_cast<std::uint8_t>((indices[100] + 1) % 16);
        std::array<workspace::DisplayColour, 16> palette;
        std::ranges::transform(sheet_colours(*state, kEdited, 1, 2)->colours, palette.begin(), workspace::to_display);
        return encode_indexed_png(kSheetSize, indices, palette);
    }
};

TEST_F(LinkedFolderTest, ASheetEditedOutsideIsOneImportNamedAfterItThatUndoTakesBack) {
    const Snapshot before(*state);
    write_bytes(path_of(file_named(kTileSheetName)), sheet_with_one_pixel_changed());
    // A bad file elsewhere in the folder does not matter: only the changed file is read.
    write_bytes(folder / "tileset-11" / kArrangementsName, {'[', ']'});

    const FolderImportResult result = import_linked_file(*state, folder, file_named(kTileSheetName));
    ASSERT_TRUE(result.imported()) << result.refusals.front().message();
    EXPECT_EQ(linked_import_text(file_named(kTileSheetName), result),
              "Imported tileset-02/tiles.png: read by index, 1 tile changed");
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo_name(), "Import tileset-02/tiles.png");
    EXPECT_TRUE(state->workspace.tileset(kEdited).graphics_modified);
    EXPECT_FALSE(state->workspace.tileset(kEdited).arrangements_modified);
    EXPECT_FALSE(same_data(*state, before));

    // After the undo the action is only on the redo side: its name is still there, while the size
    // of 0 shows that just the steps that can be undone are counted. The modified flag has to go
    // back as well, not only the bytes.
    EXPECT_EQ(workspace::undo(*state), workspace::UndoResult::undone);
    EXPECT_EQ(state->undo_history.next_redo_name(), "Import tileset-02/tiles.png");
    EXPECT_EQ(state->undo_history.size(), 0);
    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), before.image));
    EXPECT_EQ(state->workspace.tileset(kEdited).graphics, before.workspace->tileset(kEdited).graphics);
    EXPECT_FALSE(state->workspace.tileset(kEdited).graphics_modified);
}

TEST_F(LinkedFolderTest, APaletteOrArrangementsFileIsImportedAloneAsItsOwnAction) {
    struct Case {
        const char* what;
        // Both the choice of file and the edit are functions, so that they run after
        // restore_folder and work on the exported file rather than on what the case before left.
        std::function<TilesetFile()> file;
        std::function<void(const std::filesystem::path&)> edit;
        std::string report;
    };
    const std::vector<Case> cases = {
        {"a palette with one colour changed", [&] { return sheet_palette(); },
         [&](const std::filesystem::path& path) {
             ColourList colours = read_palette_file(file_bytes(path)).value();
             colours[2 * 16 + 5] = workspace::to_bgr555({8, 16, 24});
             write_bytes(path, write_palette_file(colours, PaletteFormat::gimp, "changed"));
         },
         "1 palette changed"},
        {"arrangements emptied", [&] { return file_named(kArrangementsName); },
         [&](const std::filesystem::path& path) {
             // ASSERT_TRUE returns from this lambda only, which is why the lambda must return
             // nothing; the import that follows in the loop still runs.
             ASSERT_TRUE(write_exchange_file(path, std::string_view(R"({"arrangements": []})")).has_value());
         },
         "arrangements → 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore_folder();
        const Snapshot before(*state);
        const TilesetFile file = c.file();
        // Kept to show that importing a palette or arrangements file leaves the tiles alone,
        // although tiles.png lies in the same folder.
        const auto tiles_before = state->workspace.tileset(kEdited).graphics;
        c.edit(path_of(file));

        const FolderImportResult result = import_linked_file(*state, folder, file);
        ASSERT_TRUE(result.imported()) << result.refusals.front().message();
        EXPECT_THAT(linked_import_text(file, result), HasSubstr("Imported " + linked_file_path(file) + ": "));
        EXPECT_THAT(linked_import_text(file, result), HasSubstr(c.report));
        // The count is 1 in each round because the undo at the end of the round before took its
        // action back.
        EXPECT_EQ(state->undo_history.size(), 1);
        EXPECT_EQ(state->undo_history.next_undo_name(), "Import " + linked_file_path(file));
        EXPECT_EQ(state->workspace.tileset(kEdited).graphics, tiles_before) << "the sheet was not read";
        EXPECT_FALSE(same_data(*state, before));
        workspace::undo(*state);
        EXPECT_TRUE(std::ranges::equal(state->image.bytes(), before.image));
        EXPECT_EQ(state->workspace.tileset(kEdited).arrangements, before.workspace->tileset(kEdited).arrangements);
    }
}

// The reasons and words of the folder import, for the one file; nothing changes.
TEST_F(LinkedFolderTest, ARefusedFileChangesNothingAndSaysWhatIsWrongWithIt) {
    struct Case {
        const char* what;
        std::function<TilesetFile()> file;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The expected text for the palette leaves out the path, since the file's name depends on the
    // catalogue; the separate check of the refusal's file covers it.
    const std::vector<Case> cases = {
        {"a sheet of the wrong size", [&] { return file_named(kTileSheetName); },
         indexed_png(128, 456, std::vector<std::uint8_t>(128 * 456)),
         "tileset-02/tiles.png: is 128 × 456 pixels; a sheet of 896 tiles is 256 × 224 pixels"},
        {"a sheet that is no PNG",
         [&] { return file_named(kTileSheetName); },
         {'n', 'o'},
         "tileset-02/tiles.png: is not a readable PNG file"},
        {"arrangements that are no JSON",
         [&] { return file_named(kArrangementsName); },
         {'{', '"'},
         "tileset-02/arrangements.json: is not valid JSON"},
        {"a palette of 40 colours", [&] { return sheet_palette(); },
         write_palette_file(ColourList(40), PaletteFormat::gimp, "short"),
         "holds 40 colours; a palette entry has 96 (6 subpalettes of 16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TilesetFile file = c.file();
        // The good bytes are kept and written back at the end of the round, so that one file at
        // most is bad at a time, even where two cases in a row spoil the same sheet.
        const std::vector<std::uint8_t> good = file_bytes(path_of(file));
        write_bytes(path_of(file), c.bytes);
        const Snapshot before(*state);

        const FolderImportResult result = import_linked_file(*state, folder, file);
        ASSERT_FALSE(result.imported());
        EXPECT_EQ(result.refusals.front().file, linked_file_path(file));
        EXPECT_THAT(linked_import_text(file, result), HasSubstr(c.message));
        EXPECT_TRUE(same_data(*state, before));
        write_bytes(path_of(file), good);
    }
}

// A file equal to the image and a file that is gone both count as imported, not as refused, and
// neither may leave a trace. The sheet is removed after the loop, because the loop needs the
// folder complete.
TEST_F(LinkedFolderTest, AFileThatHoldsWhatTheImageHoldsOrIsGoneLeavesTheHistoryAlone) {
    const Snapshot before(*state);
    for (const TilesetFile& file : linked_files(state->workspace, kEdited)) {
        EXPECT_TRUE(import_linked_file(*state, folder, file).imported()) << file.name;
    }
    std::filesystem::remove(path_of(file_named(kTileSheetName)));
    EXPECT_TRUE(import_linked_file(*state, folder, file_named(kTileSheetName)).imported());
    EXPECT_TRUE(same_data(*state, before));
}

TEST_F(LinkedFolderTest, OnlyTheTileSheetArrangementsAndPaletteFilesOfATilesetAreFilesOfTheLayout) {
    const std::string palette = sheet_palette().name;
    // A path is accepted only if it names an importable file of an existing tileset. The
    // arrangements picture is exported but not imported, so it is no match; neither are names with
    // something added, a folder number without its leading zero, tileset 20 when the last is 19,
    // or extra folders before or after. A "." step in the path is harmless.
    const struct {
        std::string path;
        std::optional<std::string> names;
    } cases[] = {
        {"tileset-02/tiles.png", "tiles.png"},
        {"tileset-02/arrangements.json", "arrangements.json"},
        {"tileset-02/" + palette, palette},
        {"tileset-02/./tiles.png", "tiles.png"},
        {"manifest.json", std::nullopt},
        {"tileset-02", std::nullopt},
        {"tileset-02/arrangements.png", std::nullopt},
        {"tileset-02/.tiles.png.swp", std::nullopt},
        {"tileset-02/tiles.png~", std::nullopt},
        {"tileset-02/palette-31-9.gpl", std::nullopt},
        {"tileset-20/tiles.png", std::nullopt},
        {"tileset-2/tiles.png", std::nullopt},
        {"tileset-02/more/tiles.png", std::nullopt},
        {"other/tileset-02/tiles.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TilesetFile> file = linked_file(state->workspace, c.path);
        EXPECT_EQ(file.has_value(), c.names.has_value()) << c.path;
        // A mismatch has been reported by the line before; this keeps the checks below from
        // dereferencing an empty optional.
        if (!file || !c.names) continue;
        EXPECT_EQ(file->tileset, kEdited) << c.path;
        EXPECT_EQ(file->name, *c.names) << c.path;
    }
}

// Every file of the folder with its bytes.
std::map<std::string, std::vector<std::uint8_t>> folder_contents(const std::filesystem::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders are left out, so an empty folder that only one side has does not count as a
        // difference.
        if (entry.is_regular_file())
            contents[std::filesystem::relative(entry.path(), root).string()] = file_bytes(entry.path());
    }
    return contents;
}

// Of two folders, the files whose bytes differ, and those only one has.
std::vector<std::string> differing_files(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto x = folder_contents(a);
    auto y = folder_contents(b);
    std::vector<std::string> differing;
    for (const auto& [name, bytes] : x) {
        // contains has to be asked first: y[name] would insert an empty entry, and an empty file
        // that only the first folder has would then compare as equal.
        if (!y.contains(name) || y[name] != bytes) differing.push_back(name);
    }
    for (const auto& [name, bytes] : y) {
        if (!x.contains(name)) differing.push_back(name);
    }
    return differing;
}

// An edit changes the digests of the tilesets whose files show it, and writing those tilesets
// again gives the folder a whole export would; the written file then imports as nothing new.
TEST_F(LinkedFolderTest, AnEditIsWrittenBackToTheFilesOfTheTilesetsItChangedAlone) {
    // Digests of the unedited image are the base for the comparisons below. Taking them twice
    // without an edit must give no changed tileset, otherwise each later list would be
    // meaningless.
    const TilesetDigests untouched = tileset_digests(*state);
    EXPECT_TRUE(changed_tilesets(untouched, tileset_digests(*state)).empty());

    workspace::select_tileset(*state, kEdited);
    workspace::select_palette_entry(*state, 1);
    // Moves on to the next of the 16 colours, 15 wrapping to 0, so that painting and set_colour
    // work with a colour of the selected palette entry.
    state->selection.colour = (state->selection.colour + 1) % 16;
    const workspace::TileNumber tile{3};
    // The second pixel is tried only if painting the first reports false, so one successful stroke
    // is enough and no more than one is made.
    ASSERT_TRUE(workspace::paint_pixel(*state, tile, {0, 0}) || workspace::paint_pixel(*state, tile, {0, 1}));
    EXPECT_EQ(changed_tilesets(untouched, tileset_digests(*state)), std::vector<TilesetNumber>{kEdited});

    // A colour edit changes every tileset whose palette entries hold that palette.
    const TilesetDigests before_colour = tileset_digests(*state);
    workspace::set_colour(*state, {1, 2, 3});
    // Palettes are told apart by their offset in the image: tilesets whose entries have the same
    // offset share one palette, so one colour edit shows in the files of them all.
    const rom::FileOffset edited_palette = state->workspace.tileset(kEdited).catalogue.entries[1].offset;
    std::vector<TilesetNumber> sharing;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const workspace::PaletteCatalogue& catalogue = state->workspace.tileset(TilesetNumber{t}).catalogue;
        for (int position = 0; position < catalogue.count; ++position) {
            if (catalogue.entries[std::size_t(position)].offset == edited_palette) {
                sharing.push_back(TilesetNumber{t});
                // One matching entry is enough; without the break a tileset that lists the palette
                // twice would appear twice. The list is built in ascending order, and the
                // comparison below expects the same order from changed_tilesets.
                break;
            }
        }
    }
    EXPECT_EQ(changed_tilesets(before_colour, tileset_digests(*state)), sharing);

    // Compared with the digests from before both edits, so this covers the painted tileset and
    // those sharing the palette, which is what has to be written.
    const std::vector<TilesetNumber> changed = changed_tilesets(untouched, tileset_digests(*state));
    const Result<ExportedFolder> written = export_folder_tilesets(*state, folder, kOptions, changed);
    ASSERT_TRUE(written.has_value()) << written.error().text();
    ASSERT_TRUE(export_image_folder(*state, temporary / "whole", kOptions).has_value());
    // Equality with a whole export shows that no affected tileset was missed: a file left out
    // would still hold its old contents.
    EXPECT_THAT(differing_files(folder, temporary / "whole"), ::testing::IsEmpty());
    std::vector<std::string> rewritten = differing_files(folder, *pristine / "folder");
    for (const std::string& name : rewritten) {
        // The other half of the proof: what differs from the first export lies only in the changed
        // tilesets. The manifest has no such prefix, so it must not differ either. The slash makes
        // the whole folder name match, not just its beginning.
        const bool in_a_changed_tileset = std::ranges::any_of(
            changed, [&](TilesetNumber t) { return name.starts_with(tileset_folder_name(t) + "/"); });
        EXPECT_TRUE(in_a_changed_tileset) << name;
    }

    // The snapshot is taken after the edits, so equality means that importing the files just
    // written brings back nothing new; a program that watches the folder can read its own output
    // without adding an action.
    const Snapshot before(*state);
    for (const TilesetFile& file : linked_files(state->workspace, kEdited))
        EXPECT_TRUE(import_linked_file(*state, folder, file).imported());
    EXPECT_TRUE(same_data(*state, before));
}

}  // namespace
}  // namespace tessaloon::exchange
