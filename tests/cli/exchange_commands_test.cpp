/*
 * Runs the export, import, tile sheet and palette commands end to end and checks exit status,
 * printed text and the files left in the fixture's folder. Tests make their inputs there from a
 * synthetic image or generated bytes, run a command, and often feed its output to the opposite
 * command, expecting the starting bytes back. In the refusals, status 1 goes with file contents a
 * command cannot use and status 2 with an option value it does not accept. Later runs in a test
 * read files that earlier ones wrote, so the order of steps matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/png_picture.hpp"
#include "support/generated_bytes.hpp"
#include "support/synthetic_rom.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using testing::ImageSize;
using ::testing::StartsWith;
using testing::SyntheticRomOptions;

class ExchangeCommandsTest : public CliTest {
protected:
    // A failed ASSERT in a helper returns from the helper alone: the failure is recorded, but the
    // calling test goes on with its next line.
    void write_image(const std::string& name, const SyntheticRomOptions& options = {}) {
        ASSERT_TRUE(testing::build_synthetic_rom(options).write_to(folder / name));
    }

    // The text is written byte for byte, with no newline or terminator added, so tests can rely on
    // its exact size.
    void write_text(const std::string& name, std::string_view text) {
        write_bytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
};

// "Tileset 0: read by index, 0 tiles changed\n" .. "Tileset 19: ...": what an import of an
// untouched folder says before the save report.
std::string untouched_folder_report() {
    // One line per tileset in rising order from 0, because the caller compares the whole output
    // for equality and not just for containing these lines.
    std::string report;
    for (int t = 0; t < workspace::kTilesetCount; ++t)
        report += "Tileset " + std::to_string(t) + ": read by index, 0 tiles changed\n";
    return report;
}

// resave gives the reference here: it saves the same image without an import, so importing an
// untouched folder must give the same image and the same save report.
TEST_F(ExchangeCommandsTest, ExportThenImportOfAnUntouchedFolderGivesTheBytesOfResave) {
    struct Case {
        const char* what;
        SyntheticRomOptions options;
        std::vector<std::string> export_options;
        // The text holds zero bytes, so it cannot be measured as a C string; the comparison passes
        // the length 8 explicitly.
        const char* sheet_size;  // the bytes of the IHDR width and height
    };
    // Both layouts hold the same 896 tiles of 8 × 8 pixels. At 32 across, 0x100 × 0xE0 is 256 ×
    // 224 pixels, or 32 × 28 tiles; at 16 across, 0x80 × 0x1C0 is 128 × 448 pixels, or 16 × 56
    // tiles.
    const std::vector<Case> cases = {
        {"a 3 MiB image", {.size = ImageSize::three_megabytes, .seed = 2}, {}, "\x00\x00\x01\x00\x00\x00\x00\xe0"},
        {"an image an earlier save relocated",
         {.seed = 3, .relocated_tileset = 11},
         {"--columns", "16"},
         "\x00\x00\x00\x80\x00\x00\x01\xc0"},
        {"sheets 32 across without pictures", {.seed = 4}, {"--no-pictures"}, "\x00\x00\x01\x00\x00\x00\x00\xe0"},
        {"sheets 16 across without pictures",
         {.seed = 5},
         {"--no-pictures", "--columns", "16"},
         "\x00\x00\x00\x80\x00\x00\x01\xc0"},
    };
    for (const Case& test : cases) {
        write_image("in.smc", test.options);
        std::vector<std::string> words = {"export", path("in.smc"), path("art"), "--palette", "1"};
        words.insert(words.end(), test.export_options.begin(), test.export_options.end());
        const ProgramRun exported = run_tiles(words);
        ASSERT_EQ(exported.status, 0) << test.what << ": " << exported.err;
        EXPECT_THAT(exported.out, StartsWith("Wrote ")) << test.what;
        const std::vector<std::uint8_t> sheet = read_bytes("art/tileset-07/tiles.png");
        // A PNG starts with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte
        // type. The width is therefore at bytes 16..19 and the height at 20..23, both big-endian.
        EXPECT_EQ(std::string(sheet.begin() + 16, sheet.begin() + 24), std::string(test.sheet_size, 8)) << test.what;
        // The arrangement picture must be there exactly when the case does not pass --no-pictures,
        // so this checks both its presence and its absence.
        const bool pictures = std::ranges::find(test.export_options, "--no-pictures") == test.export_options.end();
        EXPECT_EQ(std::filesystem::exists(folder / "art/tileset-07/arrangements.png"), pictures) << test.what;

        const ProgramRun imported = run_tiles({"import", path("in.smc"), path("art"), path("out.smc")});
        ASSERT_EQ(imported.status, 0) << test.what << ": " << imported.err;
        const ProgramRun resaved = run_tiles({"resave", path("in.smc"), path("resaved.smc")});
        ASSERT_EQ(resaved.status, 0) << test.what;

        // Equality rather than a substring: a line about a changed tile or arrangement anywhere in
        // the output would fail the case.
        EXPECT_EQ(imported.out, untouched_folder_report() + resaved.out)
            << test.what << ": nothing changed, so only how each sheet was read and the save report";
        // Compared as a bool, so a mismatch prints the case's name and not the bytes of two
        // images.
        EXPECT_TRUE(read_bytes("out.smc") == read_bytes("resaved.smc")) << test.what;
        // The cases share the folder name art. A picture left by an earlier case could otherwise
        // be found by one that passes --no-pictures.
        std::filesystem::remove_all(folder / "art");
    }
}

TEST_F(ExchangeCommandsTest, AnImportOfAnEditedFolderSavesTheEditAndSaysWhatChanged) {
    write_image("in.smc");
    ASSERT_EQ(run_tiles({"export", path("in.smc"), path("art")}).status, 0);
    // A valid file with an empty list is an edit that removes the tileset's arrangements, unlike a
    // missing or malformed file. Tileset 4's tile sheet stays as exported, which is why the report
    // still says that 0 tiles changed.
    write_text("empty.json", R"({"arrangements": []})");
    std::filesystem::copy_file(folder / "empty.json", folder / "art/tileset-04/arrangements.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The old count is read from the image itself through the workspace code, so the number
    // expected in the report does not depend on what export wrote.
    auto before = std::make_unique<workspace::EditorState>();
    ASSERT_EQ(workspace::open_rom_image(*before, folder / "in.smc").outcome, workspace::OpenOutcome::loaded);
    const int count = workspace::arrangement_count(before->workspace.tileset(workspace::TilesetNumber{4}));

    const ProgramRun imported = run_tiles({"import", path("in.smc"), path("art"), path("out.smc")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.out, HasSubstr("Tileset 4: read by index, 0 tiles changed; " + std::to_string(count) +
                                        " arrangements → 0\n"));
    EXPECT_THAT(imported.out, HasSubstr("Stored from 3A0200 to "));

    // The saved image is opened again, so the edit is checked in the file and not just in the
    // report. Tileset 5 shows that the neighbour kept its arrangements.
    auto state = std::make_unique<workspace::EditorState>();
    ASSERT_EQ(workspace::open_rom_image(*state, folder / "out.smc").outcome, workspace::OpenOutcome::loaded);
    EXPECT_EQ(workspace::arrangement_count(state->workspace.tileset(workspace::TilesetNumber{4})), 0);
    EXPECT_GT(workspace::arrangement_count(state->workspace.tileset(workspace::TilesetNumber{5})), 0);
}

TEST_F(ExchangeCommandsTest, ARefusedImportNamesEachBadFileExitsOneAndLeavesOutAlone) {
    write_image("in.smc");
    // These 100 equal bytes stand in for an older output file; a refused import that created,
    // truncated or replaced out.smc would change them.
    const std::vector<std::uint8_t> sentinel(100, 0x5A);
    struct Case {
        const char* what;
        std::string file;
        std::string contents;
        // The expected text starts inside the quoted path, so the closing quote belongs to the
        // message and the temporary folder's name is left out.
        std::string says;
    };
    // The three cases cover the three kinds of file in the folder: JSON that ends after its first
    // brace, a sheet that is just the PNG signature with no chunk after it, and a manifest that is
    // valid JSON but an array.
    const std::vector<Case> cases = {
        {"bad JSON", "tileset-03/arrangements.json", "{", "tileset-03/arrangements.json': is not valid JSON"},
        {"a truncated sheet", "tileset-00/tiles.png", "\x89PNG\r\n\x1a\n",
         "tileset-00/tiles.png': is not a readable PNG"},
        {"a damaged manifest", "manifest.json", "[]", "manifest.json': is not the manifest of an image folder"},
    };
    ASSERT_EQ(run_tiles({"export", path("in.smc"), path("art")}).status, 0);
    for (const Case& test : cases) {
        // The good bytes are kept and written back at the end of the round, so one folder serves
        // the whole loop and each import meets exactly one damaged file. Without that, a later
        // case would also report the files damaged before it.
        const std::vector<std::uint8_t> good = read_bytes("art/" + test.file);
        write_text("art/" + test.file, test.contents);
        write_bytes("out.smc", sentinel);

        const ProgramRun run = run_tiles({"import", path("in.smc"), path("art"), path("out.smc")});
        EXPECT_EQ(run.status, 1) << test.what;
        EXPECT_THAT(run.err, HasSubstr(test.says)) << test.what;
        EXPECT_THAT(run.err, HasSubstr("nothing was imported")) << test.what;
        EXPECT_EQ(run.out, "") << test.what;
        EXPECT_EQ(read_bytes("out.smc"), sentinel) << test.what;
        write_bytes("art/" + test.file, good);
    }
}

// Rebuilds an exported sheet as RGB, as a paint program might save it, so the import has no
// palette indices and must find each pixel's index from its colour.
TEST_F(ExchangeCommandsTest, ASheetResavedAsRgbIsReadByColourAndAForeignColourIsRefusedWithItsPlace) {
    write_image("in.smc");
    ASSERT_EQ(run_tiles({"export", path("in.smc"), path("art")}).status, 0);
    // 256 × 224 is the sheet size of an export without --columns: 32 tiles across and 28 down.
    const auto sheet = exchange::decode_png(read_bytes("art/tileset-05/tiles.png"), {256, 224});
    ASSERT_TRUE(sheet.has_value()) << sheet.error().message;
    std::vector<std::uint32_t> rgb;
    for (const std::uint8_t index : sheet.value().indices) {
        // The palette is one flat array with kRgbaChannels bytes per colour, so the index is
        // scaled to a byte offset. The first three bytes are packed as 0xRRGGBB, the form given to
        // encode_rgb_png, and alpha is dropped.
        const std::uint8_t* colour = sheet.value().palette.data() + std::size_t(index) * exchange::kRgbaChannels;
        rgb.push_back(std::uint32_t(colour[0]) << 16 | std::uint32_t(colour[1]) << 8 | colour[2]);
    }
    write_bytes("art/tileset-05/tiles.png", exchange::encode_rgb_png({256, 224}, rgb));
    const ProgramRun by_colour = run_tiles({"import", path("in.smc"), path("art"), path("out.smc")});
    ASSERT_EQ(by_colour.status, 0) << by_colour.err;
    // 0 tiles changed means that every colour was mapped back to the index the pixel had before.
    EXPECT_THAT(by_colour.out, HasSubstr("Tileset 5: read by colour, 0 tiles changed\n"));

    // Pixels are stored row by row, so this is column 37 of row 201, at position 51,493. Its tile
    // is in row 201 / 8 = 25 and column 37 / 8 = 4, which gives the number the message must name:
    // 25 * 32 + 4 = 804.
    rgb[201 * 256 + 37] = 0xF8A000;
    write_bytes("art/tileset-05/tiles.png", exchange::encode_rgb_png({256, 224}, rgb));
    // A new output name is needed, because out.smc already exists from the import by colour and
    // could not show that this one wrote nothing.
    const ProgramRun foreign = run_tiles({"import", path("in.smc"), path("art"), path("out2.smc")});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_THAT(foreign.err, HasSubstr("tileset-05/tiles.png': pixel (37, 201) of tile 804 is #F8A000, which "
                                       "subpalette 0 of palette "));
    EXPECT_THAT(foreign.err, HasSubstr(" does not hold; the nearest colour"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out2.smc"));
}

TEST_F(ExchangeCommandsTest, RawTilesGoThirtyTwoAcrossWhenTheyFillRowsOfThirtyTwoOrAsAsked) {
    // 64 tiles of 32 bytes fill two rows of 32, so the default sheet is 256 × 16 pixels. The same
    // tiles at 16 across take four rows, 128 × 32 pixels. A count that does not fill rows of 32 is
    // covered by the test with 40 tiles.
    write_bytes("tiles.bin", testing::tile_like_bytes(64 * 32, 3));
    const struct {
        std::vector<std::string> options;
        const char* sheet_size;
    } cases[] = {{{}, "\x00\x00\x01\x00\x00\x00\x00\x10"},
                 {{"--columns", "16"}, "\x00\x00\x00\x80\x00\x00\x00\x20"},
                 {{"--columns=32"}, "\x00\x00\x01\x00\x00\x00\x00\x10"}};
    for (const auto& test : cases) {
        std::vector<std::string> words = {"tiles-to-png", path("tiles.bin"), path("sheet.png")};
        words.insert(words.end(), test.options.begin(), test.options.end());
        const ProgramRun run = run_tiles(words);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::uint8_t> sheet = read_bytes("sheet.png");
        EXPECT_EQ(std::string(sheet.begin() + 16, sheet.begin() + 24), std::string(test.sheet_size, 8));
        // No --columns is passed here, so png-to-tiles must take the layout from the picture's
        // width, whether 256 or 128.
        ASSERT_EQ(run_tiles({"png-to-tiles", path("sheet.png"), path("back.bin")}).status, 0);
        EXPECT_EQ(read_bytes("back.bin"), read_bytes("tiles.bin"));
    }
    // This reads the sheet.png left by the last case, which is 32 across. Reordering the cases so
    // that a 16-across sheet comes last would make the command succeed and this check fail.
    const ProgramRun other_layout = run_tiles({"png-to-tiles", path("sheet.png"), path("back.bin"), "--columns", "16"});
    EXPECT_EQ(other_layout.status, 1);
    EXPECT_THAT(other_layout.err, HasSubstr("is 256 × 16 pixels; a tile sheet is a multiple of 8 pixels high and 128 "
                                            "pixels wide (16 tiles across"));
    // 20 is a number but not a layout the command offers, so the option itself is refused with
    // status 2, not the file with status 1.
    const ProgramRun neither = run_tiles({"tiles-to-png", path("tiles.bin"), path("sheet.png"), "--columns", "20"});
    EXPECT_EQ(neither.status, 2);
    EXPECT_THAT(neither.err, HasSubstr("--columns"));
}

// 40 tiles do not fill rows of 32, so the sheet goes 16 across: two full rows and one with 8
// tiles. A picture cannot say where the tiles ended, so the way back gives 3 * 16 = 48 tiles.
TEST_F(ExchangeCommandsTest, RawTilesGoToAPngSheetAndBackExactly) {
    const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(40 * 32, 8);
    write_bytes("tiles.bin", tiles);
    const ProgramRun to_png = run_tiles({"tiles-to-png", path("tiles.bin"), path("sheet.png")});
    ASSERT_EQ(to_png.status, 0) << to_png.err;
    EXPECT_EQ(to_png.out, "40 tiles\n");
    const ProgramRun back = run_tiles({"png-to-tiles", path("sheet.png"), path("back.bin")});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "48 tiles\n") << "three whole rows of 16";
    std::vector<std::uint8_t> padded = tiles;
    // resize fills the new bytes with zero, which is what the 8 unused places of the last row must
    // come back as.
    padded.resize(48 * 32);
    EXPECT_EQ(read_bytes("back.bin"), padded);
}

TEST_F(ExchangeCommandsTest, APaletteFileChoosesTheSheetsColours) {
    exchange::ColourList colours;
    // 32 colours make two subpalettes of 16. The first component differs for each i, so no two
    // colours are equal, and the three components stay within 0..31, the range of a 5-bit channel.
    for (int i = 0; i < 32; ++i) colours.push_back(workspace::to_bgr555({i, 31 - i, i / 2}));
    write_bytes("colours.pal", exchange::write_raw_palette(colours));
    write_bytes("tiles.bin", testing::tile_like_bytes(16 * 32, 2));
    // Subpalette 1 is colours 16..31. The way back is given the same palette and subpalette, since
    // the sheet's colours are looked up there.
    ASSERT_EQ(run_tiles({"tiles-to-png", path("tiles.bin"), path("sheet.png"), "--palette", path("colours.pal"),
                         "--subpalette", "1"})
                  .status,
              0);
    ASSERT_EQ(run_tiles({"png-to-tiles", path("sheet.png"), path("back.bin"), "--palette", path("colours.pal"),
                         "--subpalette", "1"})
                  .status,
              0);
    EXPECT_EQ(read_bytes("back.bin"), read_bytes("tiles.bin"));
    // Read against the grey ramp, the sheet's colours are foreign.
    const ProgramRun grey = run_tiles({"png-to-tiles", path("sheet.png"), path("back.bin")});
    EXPECT_EQ(grey.status, 1);
    EXPECT_THAT(grey.err, HasSubstr("which the grey ramp of a tileset without palettes does not hold; the nearest"));

    // Subpalettes count from 0, so number 2 starts at colour 2 * 16 = 32, just past the last of
    // the 32 colours in the file.
    const ProgramRun short_palette = run_tiles(
        {"tiles-to-png", path("tiles.bin"), path("other.png"), "--palette", path("colours.pal"), "--subpalette", "2"});
    EXPECT_EQ(short_palette.status, 1);
    EXPECT_THAT(short_palette.err, HasSubstr("holds 32 colours; subpalette 2 needs colours 32..47"));
}

// Such a file is text that went wrong, not raw colours: it is refused with the reason.
TEST_F(ExchangeCommandsTest, APaletteNamedOrStartingAsGimpIsReadAsOneAndSaysWhyItIsNotValid) {
    // The first two files are told apart from raw colours by name alone, in lower and upper case.
    // marked.pal has a neutral name and is recognised by its first line; its third line then gives
    // two numbers where three are needed.
    write_bytes("noise.gpl", testing::tile_like_bytes(4000, 6));
    write_bytes("NOISE.GPL", testing::tile_like_bytes(4000, 7));
    write_text("marked.pal", "GIMP Palette\nName: broken\n255 0\n");
    write_bytes("tiles.bin", testing::tile_like_bytes(32, 2));
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"noise.gpl", "' is named as a GIMP palette but is not a valid one: line 1: "},
        {"NOISE.GPL", "' is named as a GIMP palette but is not a valid one: line 1: "},
        {"marked.pal", "' starts as a GIMP palette but is not a valid one: line 3: expected red, green and blue"},
    };
    // Taken once the inputs are in place, so an out.pal or out.png left by any of the refused runs
    // would show in the comparison at the end.
    const auto before = folder_entries();
    for (const auto& c : cases) {
        // Each file goes through both commands that read palettes, and both must give the same
        // reason.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"palette-convert", path(c.file), path("out.pal")},
              std::vector<std::string>{"tiles-to-png", path("tiles.bin"), path("out.png"), "--palette",
                                       path(c.file)}}) {
            const ProgramRun run = run_tiles(arguments);
            EXPECT_EQ(run.status, 1) << c.file << " " << arguments[0];
            EXPECT_THAT(run.err, HasSubstr("'" + path(c.file) + c.says)) << arguments[0];
        }
    }
    EXPECT_EQ(folder_entries(), before);
}

TEST_F(ExchangeCommandsTest, ExportNamesTheTilesetsThatLackThePaletteEntryAskedFor) {
    // Built here and not through write_image, because the test needs the image's own catalogue to
    // work out what the report should say.
    const testing::SyntheticRom rom = testing::build_synthetic_rom({.seed = 4});
    ASSERT_TRUE(rom.write_to(folder / "in.smc"));
    std::size_t most = 0;
    for (int t = 0; t < workspace::kTilesetCount; ++t)
        most = std::max(most, rom.catalogue_of(workspace::TilesetNumber{t}).size());
    // With at least two entries, the one asked for below is not entry 0, the entry that the report
    // names as the replacement.
    ASSERT_GE(most, 2u);

    // The highest entry that at least one tileset has. If the largest count were 3, this would be
    // entry 2: a tileset with 3 entries is not mentioned, one with 2 is reported, and --palette 3
    // is refused for the whole image.
    const std::size_t entry = most - 1;
    const ProgramRun run = run_tiles({"export", path("in.smc"), path("out"), "--palette", std::to_string(entry)});
    ASSERT_EQ(run.status, 0) << run.err;
    int lacking = 0;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const std::size_t count = rom.catalogue_of(workspace::TilesetNumber{t}).size();
        // The line break before and " has " after the name pin down the whole name, so a tileset
        // whose name is part of another's is not mistaken for it.
        const std::string named = "\nTileset " + std::string(workspace::kTilesetNames[std::size_t(t)]) + " has ";
        if (count > entry) {
            EXPECT_THAT(run.out, ::testing::Not(HasSubstr(named))) << t;
            continue;
        }
        ++lacking;
        // The text stops at "entr" so that it matches both "entry" and "entries", whatever the
        // count.
        EXPECT_THAT(run.out, HasSubstr(named + std::to_string(count) + " palette entr")) << t;
    }
    // If no tileset lacked the entry, the loop would never have checked a reported line, so a
    // synthetic image like that must fail the test.
    EXPECT_GT(lacking, 0) << "every tileset has entry " << entry;
    EXPECT_THAT(run.out, HasSubstr("its sheets are drawn with entry 0\n"));

    const ProgramRun refused = run_tiles({"export", path("in.smc"), path("none"), "--palette", std::to_string(most)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err,
                HasSubstr("--palette " + std::to_string(most) +
                          ": no tileset of this image has that palette entry; the most any has is " +
                          std::to_string(most) + " palette entries (0.." + std::to_string(most - 1) + ")"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST_F(ExchangeCommandsTest, TileDataThatIsNotWholeTilesIsRefused) {
    // 33 bytes are one whole tile and one byte over, the smallest excess there can be.
    write_bytes("tiles.bin", std::vector<std::uint8_t>(33));
    const ProgramRun run = run_tiles({"tiles-to-png", path("tiles.bin"), path("sheet.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("holds 33 bytes; tile data is a whole number of 32-byte tiles"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"tiles.bin"});
}

TEST_F(ExchangeCommandsTest, PalettesConvertThroughEveryFormatAndBackToTheSameBytes) {
    exchange::ColourList colours;
    // The second and third components depend only on i modulo 32, so the 96 colours are 32
    // different ones, three times over. The round trip therefore also shows that repeated colours
    // are kept, in their order, and not merged.
    for (int i = 0; i < 96; ++i) colours.push_back(workspace::to_bgr555({i % 32, (i * 5) % 32, (i * 11) % 32}));
    write_bytes("start.pal", exchange::write_raw_palette(colours));
    const ProgramRun to_gimp = run_tiles({"palette-convert", path("start.pal"), path("a.gpl")});
    ASSERT_EQ(to_gimp.status, 0) << to_gimp.err;
    EXPECT_EQ(to_gimp.out, "96 colours, raw BGR555 to GIMP palette\n");
    // The name b.txt does not name a format, so --to has to. The next command reads the file
    // without being told its format, and must recognise it as a JASC palette.
    ASSERT_EQ(run_tiles({"palette-convert", path("a.gpl"), path("b.txt"), "--to", "jasc"}).status, 0);
    const ProgramRun to_raw = run_tiles({"palette-convert", path("b.txt"), path("end.pal")});
    ASSERT_EQ(to_raw.status, 0) << to_raw.err;
    EXPECT_EQ(to_raw.out, "96 colours, JASC palette to raw BGR555\n");
    EXPECT_EQ(read_bytes("end.pal"), read_bytes("start.pal"));

    // An output name with an unknown ending and no --to leaves the format open; that is an error
    // of usage, so the status is 2.
    const ProgramRun unknown = run_tiles({"palette-convert", path("start.pal"), path("x.act")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("--to takes gpl, raw or jasc"));
}

// palette-convert and --palette read palette files as an import does: a GIMP palette of long
// colour names and comments is a palette, up to 65,536 bytes, and one byte more is refused.
TEST_F(ExchangeCommandsTest, PaletteFilesAreReadUpToTheSizeAnImportReads) {
    exchange::ColourList colours;
    for (int i = 0; i < 32; ++i) colours.push_back(workspace::to_bgr555({i, 31 - i, i / 2}));
    std::string gimp = exchange::write_gimp_palette(colours, "long names");
    // One comment line is 2 + 200 + 1 = 203 bytes. The loop adds such lines while a whole one
    // still fits, which leaves a gap of at most 202 bytes.
    const std::string comment = "# " + std::string(200, 'c') + "\n";
    while (gimp.size() + comment.size() <= exchange::kLargestPaletteFile) gimp += comment;
    // Blank lines fill the gap, so long.gpl has exactly the largest size allowed and longer.gpl,
    // with one newline more, is the smallest file that must be refused.
    gimp += std::string(exchange::kLargestPaletteFile - gimp.size(), '\n');
    write_text("long.gpl", gimp);
    write_text("longer.gpl", gimp + "\n");
    write_bytes("tiles.bin", testing::tile_like_bytes(16 * 32, 2));

    const ProgramRun converted = run_tiles({"palette-convert", path("long.gpl"), path("long.pal")});
    EXPECT_EQ(converted.status, 0) << converted.err;
    // The comments and blank lines must add no colours: the result is the 32 colours alone.
    EXPECT_EQ(read_bytes("long.pal"), exchange::write_raw_palette(colours));
    const ProgramRun drawn =
        run_tiles({"tiles-to-png", path("tiles.bin"), path("sheet.png"), "--palette", path("long.gpl")});
    EXPECT_EQ(drawn.status, 0) << drawn.err;

    const std::string too_large =
        "'" + path("longer.gpl") + "': is larger than the 65,536 bytes a palette file may have";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"palette-convert", path("longer.gpl"), path("longer.pal")},
          std::vector<std::string>{"tiles-to-png", path("tiles.bin"), path("other.png"), "--palette",
                                   path("longer.gpl")}}) {
        const ProgramRun run = run_tiles(arguments);
        EXPECT_EQ(run.status, 1) << arguments[0];
        EXPECT_THAT(run.err, HasSubstr(too_large)) << arguments[0];
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "longer.pal"));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.png"));
}

TEST_F(ExchangeCommandsTest, EachCommandExplainsItselfOnHelp) {
    // Each usage text is matched at the start of the output, so nothing may be printed before it.
    // The command must also be listed by the program's general --help.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"export",
         "Usage: tessaloon-tiles export IMAGE DIR [--palette K] [--subpalette S] [--columns C] [--no-pictures]"},
        {"import", "Usage: tessaloon-tiles import IMAGE DIR OUT"},
        {"tiles-to-png", "Usage: tessaloon-tiles tiles-to-png TILES PNG"},
        {"png-to-tiles", "Usage: tessaloon-tiles png-to-tiles PNG TILES"},
        {"palette-convert", "Usage: tessaloon-tiles palette-convert IN OUT [--to FORMAT]"},
    };
    for (const auto& [command, usage] : cases) {
        const ProgramRun run = run_tiles({command, "--help"});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_THAT(run.out, StartsWith(usage));
        EXPECT_THAT(run_tiles({"--help"}).out, HasSubstr(command));
    }
}

}  // namespace
}  // namespace tessaloon::cli
