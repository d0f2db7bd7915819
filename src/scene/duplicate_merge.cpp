/*
 * Finds used units that equal a lower unit under some flip, and moves the cells that name them to
 * that lower unit. Planning changes nothing: it records a target for each unit to merge and counts
 * the effect for the summary. Applying takes the targets from the plan without comparing pixels
 * again, so the tileset must still be as it was when planned.
 */
#include "scene/duplicate_merge.hpp"

#include <algorithm>
#include <utility>

#include "scene/block_edits.hpp"
#include "scene/tile_states.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::kArrangementSide;
using workspace::TilemapEntry;

namespace {

// The same for a unit under every flip: the least hash of its four flipped pictures, so that
// units equal under a flip share it.
std::uint64_t flip_free_hash(const UnitPixels& pixels) {
    std::uint64_t least = UINT64_MAX;
    for (const Flip flip : kFlipsInOrder)
        least = std::min<std::uint64_t>(least, UnitPixelsHash{}(flipped(pixels, flip)));
    return least;
}

// Equal hashes do not prove equal pictures, so the pixels are compared. The result is the flip
// that turns the kept picture into the merged one, the first in order when a symmetric picture
// fits several.
std::optional<Flip> flip_between(const UnitPixels& merged, const UnitPixels& kept) {
    for (const Flip flip : kFlipsInOrder) {
        if (flipped(kept, flip) == merged) return flip;
    }
    return std::nullopt;
}

CellPosition cell_of(int i) { return {i / kArrangementSide, i % kArrangementSide}; }

// The merged picture is the kept one under the target's flip, so the cell's own flip is combined
// with it to look the same. Two horizontal flips, for example, cancel out.
TilemapEntry rewritten(TilemapEntry entry, const MergeTarget& target) {
    return with_flip(with_tile(entry, target.kept), combined(flip_of(entry), target.flip));
}

}  // namespace

MergePlan plan_duplicate_merge(const workspace::Tileset& tileset, const TileUsage& usage, workspace::TilesetNumber t) {
    MergePlan plan;
    plan.tileset = t;
    // Units by the hash their flips share, lowest unit first within each hash.
    std::array<std::pair<std::uint64_t, int>, kUnitCount> by_hash{};
    for (int u = 0; u < kUnitCount; ++u)
        by_hash[std::size_t(u)] = {flip_free_hash(unit_pixels(tileset, TileUnit{u})), u};
    std::ranges::sort(by_hash);

    std::array<bool, kUnitCount> keeps{};
    for (const auto& [hash, u] : by_hash) {
        const TileUnit unit{u};
        // Only used units are merged away, but the lower unit they merge into may itself be
        // unused.
        if (!usage.used(t, unit)) continue;
        const UnitPixels pixels = unit_pixels(tileset, unit);
        // No unit is -1, so the search lands on the first entry with this hash. Taking the lowest
        // match avoids chains: if units 5, 9 and 12 are alike, 9 and 12 both go to 5, and a kept
        // unit is never merged itself.
        for (auto lower = std::ranges::lower_bound(by_hash, std::pair{hash, -1});
             lower != by_hash.end() && lower->first == hash && lower->second < u; ++lower) {
            const int k = lower->second;
            const auto flip = flip_between(pixels, unit_pixels(tileset, TileUnit{k}));
            if (!flip) continue;
            plan.targets[std::size_t(u)] = MergeTarget{TileUnit{k}, *flip};
            break;
        }
        if (const auto& target = plan.targets[std::size_t(u)]) {
            ++plan.merged;
            keeps[std::size_t(target->kept.value)] = true;
        }
    }

    int kept_free_slots = 0;
    for (int k = 0; k < kUnitCount; ++k) {
        if (!keeps[std::size_t(k)]) continue;
        ++plan.kept;
        if (free_slot(usage, tileset, t, TileUnit{k})) ++kept_free_slots;
    }
    // A kept unit that was a free slot becomes used, which offsets one of the slots gained: 5
    // units merged into 2, one of them free before, free 4.
    plan.slots_freed = plan.merged - kept_free_slots;
    for (int a = 0; a < usage.stored_arrangements(t); ++a) {
        for (int i = 0; i < kCellsPerBlock; ++i) {
            const TileUnit named = TileUnit::named_by(tileset.entry(ArrangementNumber{a}, cell_of(i)));
            if (plan.targets[std::size_t(named.value)]) ++plan.cells_rewritten;
        }
    }
    return plan;
}

std::string merge_summary(const MergePlan& plan) {
    return std::to_string(plan.merged) + (plan.merged == 1 ? " tile" : " tiles") + " merged into " +
           std::to_string(plan.kept) + "; " + std::to_string(plan.slots_freed) +
           (plan.slots_freed == 1 ? " slot" : " slots") + " freed; " + std::to_string(plan.cells_rewritten) +
           (plan.cells_rewritten == 1 ? " cell" : " cells") + " rewritten";
}

void apply_duplicate_merge(workspace::EditorState& state, const MergePlan& plan) {
    // Returning before begin_action means an empty plan opens no undo action.
    if (plan.merged == 0) return;
    const auto kind = workspace::ActionKind::merge_duplicates;
    const workspace::Tileset& tileset = state.workspace.tileset(plan.tileset);
    // The count cannot change: every rewritten entry names a tile and so stays non-zero, or was
    // zero and named tile 0, which nothing merges away.
    const int stored = workspace::arrangement_count(tileset);

    state.undo_history.begin_action(kind);
    for (int a = 0; a < stored; ++a) {
        std::array<std::uint8_t, kCellsPerBlock * workspace::kTilemapEntryBytes> entries{};
        bool changed = false;
        for (int i = 0; i < kCellsPerBlock; ++i) {
            TilemapEntry entry = tileset.entry(ArrangementNumber{a}, cell_of(i));
            if (const auto& target = plan.targets[std::size_t(TileUnit::named_by(entry).value)]) {
                entry = rewritten(entry, *target);
                changed = true;
            }
            put_entry(entries, i, entry);
        }
        // Arrangements without a merged unit get no record.
        if (changed) replace_entries(state, kind, plan.tileset, ArrangementNumber{a}, entries);
    }
    constexpr std::array<std::uint8_t, workspace::kTileBytes> kBlankTile{};
    // The stored cells have been moved by now, so the merged units' halves can be blanked. Kept
    // units have no target and stay as they are. All of it belongs to the one action opened above.
    for (int u = 0; u < kUnitCount; ++u) {
        if (!plan.targets[std::size_t(u)]) continue;
        const TileUnit unit{u};
        replace_tile(state, kind, plan.tileset, unit.first_half(), kBlankTile);
        if (const auto second = unit.second_half()) replace_tile(state, kind, plan.tileset, *second, kBlankTile);
    }
    state.undo_history.end_action();
}

}  // namespace tessaloon::scene
