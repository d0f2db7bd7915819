/*
 * Sorts tile units into used, unused and free by combining what TileUsage records with the
 * tileset's pixels, and words the result for display.
 */
#include "scene/tile_states.hpp"

#include <array>

namespace tessaloon::scene {

namespace {

constexpr int kListedArrangements = 5;

}  // namespace

bool free_slot(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t, TileUnit unit) {
    // Usage is tested first, so pixels are read only for units that no cell names.
    return !usage.used(t, unit) && blank_unit(tileset, unit);
}

UsageTally tally_usage(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t) {
    UsageTally tally;
    for (int u = 0; u < kUnitCount; ++u) {
        const TileUnit unit{u};
        if (usage.used(t, unit)) {
            ++tally.used;
        } else {
            ++tally.unused;
            // Free units are counted within unused, so used + unused is kUnitCount.
            if (blank_unit(tileset, unit)) ++tally.free;
        }
    }
    return tally;
}

std::string usage_text(const TileUsage& usage, const workspace::Tileset& tileset, workspace::TilesetNumber t,
                       TileUnit unit) {
    if (!usage.used(t, unit)) return blank_unit(tileset, unit) ? "free" : "unused";
    std::array<workspace::ArrangementNumber, kListedArrangements> listed{};
    // The total may exceed the array, so the loop below stops at five: a total of 7 lists five
    // numbers and then "…".
    const int total = usage.arrangements_of(t, unit, listed);
    std::string text = "used by " + std::to_string(total) + (total == 1 ? " arrangement (" : " arrangements (");
    for (int i = 0; i < std::min(total, kListedArrangements); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(listed[std::size_t(i)].value);
    }
    if (total > kListedArrangements) text += ", …";
    return text + ")";
}

}  // namespace tessaloon::scene
