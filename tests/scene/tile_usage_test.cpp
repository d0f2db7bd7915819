/*
 * Checks the tile usage counts that the scene keeps against an edited workspace: how many cells
 * name each tile, which arrangements those are, and which tiles are free. The random test drives
 * the editing operations, undo and redo through the shared state and compares the running counts
 * with a slow recount. The smaller tests write entries through the fixture, which counts afresh
 * after each one, and pin down exact numbers, search order and wording. Expectations rest on the
 * stored range, since a zero entry names tile 0 inside it and counts for nothing past it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "scene/tile_states.hpp"
#include "scene_fixture.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/byte_stores.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::TileNumber;
using workspace::TilesetNumber;

// The plain definition: every cell of every arrangement a save stores, counted from scratch.
struct FullCount {
    std::array<int, kUnitCount> cells{};
    std::array<std::set<int>, kUnitCount> arrangements{};
    int stored = 0;

    // The stored count is fixed first and bounds the walk, so zero entries after the last stored
    // arrangement never reach tile 0's total.
    explicit FullCount(const workspace::Tileset& tileset) : stored(workspace::arrangement_count(tileset)) {
        for (int a = 0; a < stored; ++a) {
            for (int i = 0; i < workspace::kEntriesPerArrangement; ++i) {
                // Entries run row by row, four to a row: entry 6 is row 1, column 2.
                const int tile = tileset.entry(ArrangementNumber{a}, {i / 4, i % 4}).tile().value;
                ++cells[std::size_t(tile)];
                // The set takes an arrangement once however many of its cells name the tile, while
                // the cell count rises for each of them.
                arrangements[std::size_t(tile)].insert(a);
            }
        }
    }
};

// A failed ASSERT returns from this function only, so a caller that loops has to look for the
// failure itself.
void expect_matches_full_count(const TileUsage& usage, const workspace::EditorState& state, const std::string& when) {
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const FullCount full(state.workspace.tileset(TilesetNumber{t}));
        ASSERT_EQ(usage.stored_arrangements(TilesetNumber{t}), full.stored) << when << ", tileset " << t;
        for (int u = 0; u < kUnitCount; ++u) {
            const TileUnit unit{u};
            ASSERT_EQ(usage.cells_using(TilesetNumber{t}, unit), full.cells[std::size_t(u)])
                << when << ", tileset " << t << ", tile " << u;
            // The buffer has room for every arrangement of a tileset, so the list cannot be cut
            // short before it is trimmed to the returned total.
            std::vector<ArrangementNumber> listed(workspace::kArrangementsPerTileset);
            const int total = usage.arrangements_of(TilesetNumber{t}, unit, listed);
            listed.resize(std::size_t(total));
            std::set<int> numbers;
            for (const ArrangementNumber a : listed) numbers.insert(a.value);
            ASSERT_EQ(numbers, full.arrangements[std::size_t(u)]) << when << ", tileset " << t << ", tile " << u;
        }
    }
}

TEST_F(SceneTest, UsageFollowsRandomEditsUndoAndRedoAsAFullCountSeesThem) {
    // The fixed seed lets a failing step come up again on the next run.
    std::mt19937 random(18);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Near the end as well as the start, so that the arrangement count grows and shrinks.
    const auto arrangement = [&] { return pick(2) == 0 ? pick(8) : 1016 + pick(8); };
    for (int step = 0; step < 3000; ++step) {
        // Edits fall in two tilesets but share one history, so an undo may change a tileset other
        // than the selected one.
        const int t = pick(3) == 0 ? 2 : kTileset.value;
        state->selection.tileset = TilesetNumber{t};
        state->selection.arrangement = ArrangementNumber{arrangement()};
        // Half the picks fall on tiles 0 to 3, so the same few tiles, tile 0 among them, are often
        // placed and replaced.
        state->selection.tile = TileNumber{pick(2) == 0 ? pick(4) : pick(512)};
        state->selection.subpalette = pick(6);
        const CellPosition cell{pick(4), pick(4)};
        switch (pick(7)) {
        case 0: workspace::place_tile(*state, cell); break;
        case 1: workspace::cycle_flips(*state, cell); break;
        case 2: {
            workspace::ArrangementCopy copy{};
            // The other half of the pastes are all zero, which can shorten the stored range when
            // they land on its last arrangement.
            if (pick(2) == 0) copy.entries[std::size_t(pick(32))] = static_cast<std::uint8_t>(pick(256));
            workspace::paste_arrangement(*state, copy);
            break;
        }
        case 3: {
            // A run of entries across arrangement borders, some of them zero.
            const auto first = std::uint32_t(arrangement() * 32 + pick(32));
            // The store is 1024 arrangements of 32 bytes. The last possible start, 1023 * 32 + 31
            // = 32767, leaves a length of 1, so the run is never empty and never passes the end. A
            // start may be odd and so split an entry.
            const auto length = std::min<std::uint32_t>(std::uint32_t(1 + pick(80)), 32768 - first);
            std::vector<std::uint8_t> bytes(length);
            for (auto& b : bytes) b = pick(3) == 0 ? 0 : static_cast<std::uint8_t>(pick(256));
            workspace::replace_bytes(*state, workspace::ActionKind::import,
                                     {workspace::ByteStore::arrangements, TilesetNumber{t}, first, length}, bytes);
            break;
        }
        case 4:
        case 5: workspace::undo(*state); break;
        case 6: workspace::redo(*state); break;
        }
        if (step % 100 == 99) expect_matches_full_count(*usage, *state, "after step " + std::to_string(step));
        // Without this the loop would go on after a mismatch and report it again at later checks.
        if (HasFatalFailure()) return;
    }
    expect_matches_full_count(*usage, *state, "at the end");
}

TEST_F(SceneTest, StoredZeroEntriesNameTileZeroAndUnstoredOnesNothing) {
    set_entry(3, {0, 0}, 0x0805);
    EXPECT_EQ(usage->stored_arrangements(kTileset), 4);
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{5}), 1);
    // Arrangements 0 to 3 are stored because 3 holds an entry: 64 cells, of which 63 are zero.
    // Arrangement 3's other 15 cells name tile 0 too, so all four arrangements use it.
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{0}), 4 * 16 - 1);
    EXPECT_EQ(usage->arrangements_using(kTileset, TileUnit{0}), 4);

    // Emptying the last arrangement gives up all four.
    state->selection.arrangement = ArrangementNumber{3};
    // Byte 3 * 32 is where arrangement 3 begins, and the two bytes are its first entry, the only
    // one that is not zero.
    workspace::replace_bytes(*state, workspace::ActionKind::import,
                             {workspace::ByteStore::arrangements, kTileset, 3 * 32, 2}, std::array<std::uint8_t, 2>{});
    EXPECT_EQ(usage->stored_arrangements(kTileset), 0);
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{0}), 0);
    workspace::undo(*state);
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{0}), 4 * 16 - 1);
}

TEST_F(SceneTest, AnOpenCountsTheNewWorkspaceAfresh) {
    set_entry(0, {0, 0}, 0x0807);
    workspace::Workspace& opened = state->workspace_being_opened;
    opened.tileset(kTileset).set_entry(ArrangementNumber{0}, {0, 0}, workspace::TilemapEntry{0x0808});
    // The count comes from the workspace passed in; the state's own workspace still names tile 7
    // at this point.
    usage->workspace_replaced(opened);
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{7}), 0);
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{8}), 1);
}

TEST_F(SceneTest, NextUseWrapsRoundInBothDirections) {
    for (const int a : {12, 40, 41}) set_entry(a, {1, 1}, 0x0825);
    const TileUnit unit{0x25};
    struct Step {
        int from;
        SearchDirection direction;
        int expected;
    };
    // The search leaves out the arrangement it starts from, and the start need not use the tile: 0
    // does not, and going backward from it wraps to 41.
    for (const Step step : {Step{12, SearchDirection::forward, 40}, Step{41, SearchDirection::forward, 12},
                            Step{12, SearchDirection::backward, 41}, Step{0, SearchDirection::backward, 41},
                            Step{40, SearchDirection::backward, 12}}) {
        EXPECT_EQ(usage->next_use(kTileset, unit, ArrangementNumber{step.from}, step.direction),
                  std::optional{ArrangementNumber{step.expected}})
            << "from " << step.from;
    }
    // No cell names 0x26, so a full turn ends with no result rather than the starting arrangement.
    EXPECT_EQ(usage->next_use(kTileset, TileUnit{0x26}, ArrangementNumber{0}, SearchDirection::forward), std::nullopt);
}

// Tile 37 is drawn; tiles 38 and 39 are blank, 39 with a drawn partner.
struct UsageTextCase {
    std::string name;
    // May be in any order; the text lists them ascending, as 41, 12, 40 shows.
    std::vector<int> arrangements;
    int tile;
    std::string expected;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const UsageTextCase& test, std::ostream* out) { *out << test.name; }

class UsageText : public SceneTest, public ::testing::WithParamInterface<UsageTextCase> {};

TEST_P(UsageText, SaysWhichArrangementsUseTheTileOrWhetherItIsFree) {
    set_tile(TileNumber{37}, asymmetric_tile(1));
    // Only the partner half is drawn, which is enough to make tile 39 "unused" instead of "free".
    set_tile(TileNumber{39 + kPartnerDistance}, asymmetric_tile(2));
    for (const int a : GetParam().arrangements)
        set_entry(a, {0, 2}, static_cast<std::uint16_t>(0x0800 | GetParam().tile));
    EXPECT_EQ(usage_text(*usage, tileset(), kTileset, TileUnit{GetParam().tile}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, UsageText,
    ::testing::Values(
        UsageTextCase{"one_arrangement", {12}, 37, "used by 1 arrangement (12)"},
        UsageTextCase{"three_arrangements", {41, 12, 40}, 37, "used by 3 arrangements (12, 40, 41)"},
        UsageTextCase{"five_listed_then_more", {1, 2, 3, 4, 5, 6, 9}, 38, "used by 7 arrangements (1, 2, 3, 4, 5, …)"},
        UsageTextCase{"drawn_and_unused", {}, 37, "unused"}, UsageTextCase{"blank_and_unused", {}, 38, "free"},
        UsageTextCase{"blank_with_a_drawn_partner", {}, 39, "unused"}));

TEST_F(SceneTest, TallyCountsUsedUnusedAndFreeUnits) {
    set_tile(TileNumber{37}, asymmetric_tile(1));
    set_tile(TileNumber{400}, asymmetric_tile(3));
    // Slot 896 lies past what a save stores: tile 384's unit is blank whatever it holds.
    set_tile(TileNumber{896}, asymmetric_tile(4));
    // This one entry makes arrangement 0 stored, and its other 15 cells name tile 0.
    set_entry(0, {0, 0}, 0x0825);
    const UsageTally tally = tally_usage(*usage, tileset(), kTileset);
    EXPECT_EQ(tally.used, 2);  // tile 37 and tile 0, which the zero entries name
    // Unused takes in drawn and blank units alike: 512 less the 2 used. Free leaves out tile 400,
    // which is drawn, and so comes to 509.
    EXPECT_EQ(tally.unused, 510);
    EXPECT_EQ(tally.free, 509);
}

}  // namespace
}  // namespace tessaloon::scene
