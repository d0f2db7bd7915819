#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scene/tile_usage.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::scene {

// Where a merged unit goes: the kept unit, and the flip under which the kept unit shows what
// the merged one held.
struct MergeTarget {
    TileUnit kept;
    Flip flip = Flip::none;
};

// What merging one tileset's duplicate tiles would do, worked out without changing anything.
// Fixed-size, so that planning allocates nothing.
struct MergePlan {
    workspace::TilesetNumber tileset;
    std::array<std::optional<MergeTarget>, kUnitCount> targets{};
    int merged = 0;
    int kept = 0;
    int slots_freed = 0;
    int cells_rewritten = 0;
};

// Every used unit that equals a lower-numbered one under a flip (both halves, as the tiles are
// now) merges into the lowest such unit, with the first flip, in the order none, x, y, both,
// that makes them equal. Unused units are left as they are.
MergePlan plan_duplicate_merge(const workspace::Tileset& tileset, const TileUsage& usage, workspace::TilesetNumber t);

// "17 tiles merged into 11; 17 slots freed; 64 cells rewritten"
std::string merge_summary(const MergePlan& plan);

// One undoable action: every cell that names a merged unit names its kept unit instead, its
// flips combined with the merge's and its other bits kept, and the merged units' halves are
// cleared to colour 0. A plan that merges nothing changes nothing.
void apply_duplicate_merge(workspace::EditorState& state, const MergePlan& plan);

}  // namespace tessaloon::scene
