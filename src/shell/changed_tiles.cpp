/*
 * Counts the arrangements that an edited block of tiles reaches and words that count for the
 * status bar. Each tile is mapped to its unit, the usage lists the unit's arrangements, and one
 * bit per arrangement keeps an arrangement that uses several of the tiles from counting twice.
 */
#include "shell/changed_tiles.hpp"

#include <array>
#include <bitset>

namespace tessaloon::shell {

namespace {

// The unit a tile belongs to: its own on Layer 1, its partner's on Layer 2; none past them.
std::optional<scene::TileUnit> unit_of(workspace::TileNumber tile) {
    if (tile.value < workspace::kSheetTileCount) return scene::TileUnit{tile.value};
    const scene::TileUnit unit{tile.value - scene::kPartnerDistance};
    if (!unit.has_partner()) return std::nullopt;
    return unit;
}

}  // namespace

int arrangements_using_block(const scene::TileUsage& usage, workspace::TilesetNumber t, workspace::TileBlock block) {
    std::bitset<workspace::kArrangementsPerTileset> using_block;
    // One buffer serves every lookup. It has room for all arrangements of a tileset, and only its
    // first count entries belong to the current tile.
    std::array<workspace::ArrangementNumber, workspace::kArrangementsPerTileset> holders{};
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            const std::optional<scene::TileUnit> unit = unit_of(block.at(row, column));
            if (!unit) continue;
            const int count = usage.arrangements_of(t, *unit, holders);
            for (int i = 0; i < count; ++i) using_block.set(std::size_t(holders[std::size_t(i)].value));
        }
    }
    return static_cast<int>(using_block.count());
}

QString changed_tiles_warning(const scene::TileUsage& usage, workspace::TilesetNumber t, workspace::TileBlock block) {
    const int arrangements = arrangements_using_block(usage, t, block);
    if (arrangements == 0) return {};
    // A count of 1 reads "1 arrangement" and 3 reads "3 arrangements"; 0 has already returned an
    // empty text.
    return QString("tiles used by %1 arrangement%2 changed").arg(arrangements).arg(arrangements == 1 ? "" : "s");
}

}  // namespace tessaloon::shell
