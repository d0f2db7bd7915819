/*
 * Runs the usage, export-picture, import-picture and merge-duplicates commands on a synthetic ROM
 * image and checks them against the core functions. A test loads an image with opened(), works out
 * the expected figures or pixels in memory, and compares them with what the command printed or
 * stored. Listings of the folder show that dry runs and a refused import write no output image.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "exchange/block_picture_png.hpp"
#include "exchange/png_picture.hpp"
#include "json_value.hpp"
#include "scene/block_render.hpp"
#include "scene/duplicate_merge.hpp"
#include "scene/tile_states.hpp"
#include "scene/tile_usage.hpp"
#include "support/synthetic_rom.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The tests also spell this number out, in the --tileset arguments, the expected "Tileset 2" texts
// and the index into the JSON list, so a change here must be made there too.
constexpr workspace::TilesetNumber kTileset{2};

class BlockCommandsTest : public CliTest {
protected:
    // A fatal failure in SetUp skips the test body, so no command runs without its input image.
    void SetUp() override { ASSERT_TRUE(testing::build_synthetic_rom({.seed = 18}).write_to(folder / "in.smc")); }

    // The open is checked with EXPECT because ASSERT returns without a value and cannot stand in a
    // function that returns one. A failed open is therefore reported, but the test goes on with
    // the state as it is.
    std::unique_ptr<workspace::EditorState> opened(const std::string& name) {
        auto state = std::make_unique<workspace::EditorState>();
        EXPECT_EQ(workspace::open_rom_image(*state, folder / name).outcome, workspace::OpenOutcome::loaded);
        workspace::select_tileset(*state, kTileset);
        return state;
    }
};

TEST_F(BlockCommandsTest, UsageCountsEachTilesetAndListsATilesetsTilesAsTheCoreCountsThem) {
    const auto state = opened("in.smc");
    auto usage = std::make_unique<scene::TileUsage>();
    usage->count(state->workspace);
    // The tally reads the counts, so count() has to run first.
    const scene::UsageTally tally = scene::tally_usage(*usage, state->workspace.tileset(kTileset), kTileset);

    const ProgramRun text = run_tiles({"usage", path("in.smc")});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out,
                HasSubstr("Tileset 2 - Kestrey: " + std::to_string(tally.used) + " used, " +
                          std::to_string(tally.unused) + " unused (" + std::to_string(tally.free) + " free)\n"));

    const ProgramRun json = run_tiles({"usage", path("in.smc"), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto all = parse_json(json.out);
    ASSERT_TRUE(all.has_value()) << json.out;
    ASSERT_EQ((*all)["tilesets"].array().size(), 20u);
    // The list is in tileset order: position 2 holds tileset 2.
    EXPECT_EQ((*all)["tilesets"][2]["used"].number(), tally.used);
    EXPECT_EQ((*all)["tilesets"][2]["free"].number(), tally.free);

    const ProgramRun tiles = run_tiles({"usage", path("in.smc"), "--tileset", "2", "--json"});
    ASSERT_EQ(tiles.status, 0) << tiles.err;
    const auto one = parse_json(tiles.out);
    ASSERT_TRUE(one.has_value()) << tiles.out;
    ASSERT_EQ((*one)["tiles"].array().size(), 512u);
    for (int u = 0; u < 512; ++u) {
        const scene::TileUnit unit{u};
        const JsonValue& tile = (*one)["tiles"][std::size_t(u)];
        ASSERT_EQ(tile["cells"].number(), usage->cells_using(kTileset, unit)) << "tile " << u;
        // Only the number of arrangements is compared, not which ones are listed.
        ASSERT_EQ(tile["arrangements"].array().size(), std::size_t(usage->arrangements_using(kTileset, unit)));
        // The three states exclude one another: a tile in use is "used" whatever free_slot would
        // say, and "unused" is left for a tile that no cell uses but that is not free either.
        ASSERT_EQ(
            tile["state"].string(),
            usage->used(kTileset, unit)
                ? "used"
                : (scene::free_slot(*usage, state->workspace.tileset(kTileset), kTileset, unit) ? "free" : "unused"));
    }
}

TEST_F(BlockCommandsTest, APictureExportedAndImportedBackShowsTheSameBlocks) {
    // Four blocks, two across, make a square of two by two; at 32 pixels a side for each block
    // that is 64 × 64. The second layer goes to a picture of its own.
    const ProgramRun exported =
        run_tiles({"export-picture", path("in.smc"), path("blocks.png"), "--tileset", "2", "--from", "4", "--count",
                   "4", "--across", "2", "--layer2", path("blocks2.png")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "4 blocks, 64 × 64 pixels\n");

    const std::vector<std::string> import = {
        "import-picture", path("in.smc"), path("blocks.png"), path("out.smc"),    "--tileset", "2",
        "--at",           "600",          "--layer2",         path("blocks2.png")};
    // The dry run takes the same arguments and one more, so its output can be compared with that
    // of the real import.
    std::vector<std::string> dry_run = import;
    dry_run.push_back("--dry-run");
    const ProgramRun planned = run_tiles(dry_run);
    ASSERT_EQ(planned.status, 0) << planned.err;
    // Four blocks of 16 cells make 64. All of them find an existing tile because the pictures were
    // drawn from this very tileset.
    EXPECT_THAT(planned.out, StartsWith("4 blocks; 64 cells: 64 reuse existing tiles"));
    // The last arrangement is 600 + 4 - 1 = 603.
    EXPECT_THAT(planned.out, HasSubstr("; arrangements 600–603\n"));
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"blocks.png", "blocks2.png", "in.smc"}));

    const ProgramRun imported = run_tiles(import);
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The real import prints the same plan first, and only then where it stored the data.
    EXPECT_THAT(imported.out, StartsWith(planned.out));
    EXPECT_THAT(imported.out, HasSubstr("Stored from "));
    const auto state = opened("out.smc");
    const workspace::Tileset& tileset = state->workspace.tileset(kTileset);
    for (const auto layer : {scene::PictureLayer::layer1, scene::PictureLayer::layer2}) {
        // Arrangements 600 to 603 must look like 4 to 7 in the saved image. Pixels are compared
        // instead of tilemap entries, so a cell may refer to a different tile as long as it draws
        // the same.
        EXPECT_EQ(
            scene::render_blocks(tileset, state->working_palette, {workspace::ArrangementNumber{600}, 4, 2}, layer),
            scene::render_blocks(tileset, state->working_palette, {workspace::ArrangementNumber{4}, 4, 2}, layer));
    }
}

TEST_F(BlockCommandsTest, ARefusedImportNamesTheCellAndWritesNothing) {
    // A white picture: the synthetic palettes hold no white.
    const std::vector<std::uint32_t> white(32 * 32, 0xFFFFFF);
    // At 32 × 32 pixels the picture is a single block, so the first cell of block 0 is the one to
    // be refused.
    write_bytes("white.png", exchange::encode_rgb_png({32, 32}, white));
    const ProgramRun run = run_tiles(
        {"import-picture", path("in.smc"), path("white.png"), path("out.smc"), "--tileset", "2", "--at", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("block 0 (arrangement 0), cell row 0, column 0, at x 0, y 0: no subpalette holds"));
    EXPECT_THAT(run.err, HasSubstr("nothing was imported"));
    // white.png is the test's own input; what matters is that out.smc is absent.
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc", "white.png"}));

    // The same white picture saved indexed is read by the colours its palette gives the indices.
    std::array<workspace::DisplayColour, 16> palette{};
    palette[1] = workspace::DisplayColour{0xFFFFFF};
    write_bytes("indexed.png", exchange::encode_indexed_png({32, 32}, std::vector<std::uint8_t>(32 * 32, 1), palette));
    const ProgramRun indexed = run_tiles(
        {"import-picture", path("in.smc"), path("indexed.png"), path("out.smc"), "--tileset", "2", "--at", "0"});
    EXPECT_EQ(indexed.status, 1);
    EXPECT_THAT(indexed.err,
                HasSubstr("block 0 (arrangement 0), cell row 0, column 0, at x 0, y 0: no subpalette holds"));

    // A missing option is a usage error with status 2, unlike the status 1 of a picture that was
    // read and refused.
    const ProgramRun without_tileset =
        run_tiles({"import-picture", path("in.smc"), path("white.png"), path("out.smc"), "--at", "0"});
    EXPECT_EQ(without_tileset.status, 2);
    EXPECT_THAT(without_tileset.err, HasSubstr("--tileset T"));
    const ProgramRun no_count = run_tiles({"export-picture", path("in.smc"), path("p.png"), "--tileset", "2", "--from",
                                           "0", "--count", "0", "--across", "1"});
    EXPECT_EQ(no_count.status, 2);
    EXPECT_THAT(no_count.err, HasSubstr("the count must be at least 1"));
}

TEST_F(BlockCommandsTest, MergeDuplicatesReportsEachTilesetAndLeavesNoDuplicatesBehind) {
    const auto state = opened("in.smc");
    auto usage = std::make_unique<scene::TileUsage>();
    usage->count(state->workspace);
    const scene::MergePlan plan = scene::plan_duplicate_merge(state->workspace.tileset(kTileset), *usage, kTileset);
    // Without a duplicate to merge in the input, the checks below would prove nothing.
    ASSERT_GT(plan.merged, 0);

    const ProgramRun dry =
        run_tiles({"merge-duplicates", path("in.smc"), path("out.smc"), "--tileset", "2", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // With --tileset the output is exactly this one line; with --all, below, it is looked for
    // among those of the other tilesets.
    EXPECT_EQ(dry.out, "Tileset 2 - Kestrey: " + scene::merge_summary(plan) + "\n");
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc"}));

    const ProgramRun merged = run_tiles({"merge-duplicates", path("in.smc"), path("out.smc"), "--all"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_THAT(merged.out, HasSubstr("Tileset 2 - Kestrey: " + scene::merge_summary(plan) + "\n"));
    // Planning a merge on the merged image must find nothing left to do in this tileset; the dry
    // run is enough to show it.
    const ProgramRun again = run_tiles({"merge-duplicates", path("out.smc"), path("again.smc"), "--all", "--dry-run"});
    EXPECT_THAT(again.out, HasSubstr("Tileset 2 - Kestrey: 0 tiles merged into 0"));

    // The command does not fall back on a default: one of the two options has to be given.
    const ProgramRun neither = run_tiles({"merge-duplicates", path("in.smc"), path("out.smc")});
    EXPECT_EQ(neither.status, 2);
    EXPECT_THAT(neither.err, HasSubstr("expects --tileset T or --all"));
}

}  // namespace
}  // namespace tessaloon::cli
