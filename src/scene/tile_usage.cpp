/*
 * Counts tile uses per tileset from scratch in count, then keeps the counts right across changes
 * that arrive as a pair of calls: arrangements_changing takes the span's old contents out while
 * they can still be read, and arrangements_changed puts the new contents in. Both calls must name
 * the same span. Each tileset has its own counters, holder bit sets and stored count, and the
 * queries read just these. Between changes an arrangement is counted exactly when it lies below
 * the stored count, so a change of that count also moves arrangements outside the span.
 */
#include "scene/tile_usage.hpp"

#include <algorithm>

namespace tessaloon::scene {

using workspace::ArrangementNumber;
using workspace::ArrangementSpan;
using workspace::CellPosition;
using workspace::kArrangementSide;
using workspace::kArrangementsPerTileset;
using workspace::TilesetNumber;

namespace {

template <typename Visit>
void for_each_cell_tile(const workspace::Tileset& tileset, int a, Visit&& visit) {
    for (int row = 0; row < kArrangementSide; ++row) {
        for (int column = 0; column < kArrangementSide; ++column) {
            visit(tileset.entry(ArrangementNumber{a}, CellPosition{row, column}));
        }
    }
}

// One past the span's last arrangement: first 4 and count 3 give 7.
constexpr int end_of(ArrangementSpan span) { return span.first.value + span.count; }

}  // namespace

// attached_ is dereferenced here, so an attached state must outlive this object or be detached
// first.
TileUsage::~TileUsage() { detach(); }

void TileUsage::attach(workspace::EditorState& state) {
    // Leaves the earlier state first, so that it cannot go on reporting its changes into counts
    // that now belong to another.
    detach();
    attached_ = &state;
    state.arrangement_observer = this;
    count(state.workspace);
}

void TileUsage::detach() {
    // Another observer may have taken the place since; it is then left alone.
    if (attached_ != nullptr && attached_->arrangement_observer == this) attached_->arrangement_observer = nullptr;
    attached_ = nullptr;
}

void TileUsage::count(const workspace::Workspace& workspace) {
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        TilesetUsage& usage = tilesets_[std::size_t(t)];
        usage = TilesetUsage{};
        const workspace::Tileset& tileset = workspace.tilesets[std::size_t(t)];
        // The stored count is read off the non-zero table, so the table is filled for the whole
        // tileset before any arrangement is added.
        for (int a = 0; a < kArrangementsPerTileset; ++a) note_non_zero_entries(usage, tileset, a);
        settle_stored_count(usage, kArrangementsPerTileset);
        for (int a = 0; a < usage.stored; ++a) add_arrangement(usage, tileset, a);
    }
}

bool TileUsage::uses(TilesetNumber t, TileUnit unit, ArrangementNumber a) const {
    const ArrangementSet& holders = of(t).holders[index(unit)];
    // Arrangement 70 is bit 6 of word 1: 70 / 64 and 70 % 64.
    return (holders[std::size_t(a.value / kWordBits)] >> (a.value % kWordBits) & 1) != 0;
}

int TileUsage::arrangements_of(TilesetNumber t, TileUnit unit, std::span<ArrangementNumber> out) const {
    const ArrangementSet& holders = of(t).holders[index(unit)];
    std::size_t listed = 0;
    for (int word = 0; word < kArrangementWords && listed < out.size(); ++word) {
        // bits & (bits - 1) clears the lowest set bit, so each pass yields the next higher
        // arrangement: 0b1010 gives bit 1, then bit 3.
        for (std::uint64_t bits = holders[std::size_t(word)]; bits != 0 && listed < out.size(); bits &= bits - 1) {
            out[listed++] = ArrangementNumber{word * kWordBits + std::countr_zero(bits)};
        }
    }
    return arrangements_using(t, unit);
}

std::optional<ArrangementNumber> TileUsage::next_use(TilesetNumber t, TileUnit unit, ArrangementNumber from,
                                                     SearchDirection direction) const {
    if (!used(t, unit)) return std::nullopt;
    // A backward step is one short of a whole round, which keeps the sum non-negative for %: with
    // 10 arrangements, a step of 9 from 0 leads to 9, then to 8.
    const int step = direction == SearchDirection::forward ? 1 : kArrangementsPerTileset - 1;
    // The last k is a whole round and tests `from` itself.
    for (int k = 1; k <= kArrangementsPerTileset; ++k) {
        const ArrangementNumber a{(from.value + k * step) % kArrangementsPerTileset};
        if (uses(t, unit, a)) return a;
    }
    return std::nullopt;
}

void TileUsage::arrangements_changing(TilesetNumber t, const workspace::Tileset& tileset, ArrangementSpan span) {
    TilesetUsage& usage = of(t);
    usage.stored_before = usage.stored;
    // Arrangements at or above the stored count were not added, so taking them out would wrap the
    // unsigned counters.
    const int counted_end = std::min(end_of(span), usage.stored);
    for (int a = span.first.value; a < counted_end; ++a) remove_arrangement(usage, tileset, a);
}

// What the span held is no longer counted. Its arrangements below the new count are counted
// as they are now; so are those that the count newly takes in, and those it gives up outside
// the span are no longer.
void TileUsage::arrangements_changed(TilesetNumber t, const workspace::Tileset& tileset, ArrangementSpan span) {
    TilesetUsage& usage = of(t);
    for (int a = span.first.value; a < end_of(span); ++a) note_non_zero_entries(usage, tileset, a);
    const int before = usage.stored_before;
    // Arrangements past both the old count and the span were zero and are untouched, so the search
    // can start there: a count of 10 and a change at 20 start it at 21.
    settle_stored_count(usage, std::max(before, end_of(span)));
    const int after = usage.stored;
    const auto in_span = [&](int a) { return a >= span.first.value && a < end_of(span); };
    for (int a = span.first.value; a < std::min(end_of(span), after); ++a) add_arrangement(usage, tileset, a);
    // When arrangement 20 becomes non-zero at a count of 10, the count rises to 21, and the zero
    // arrangements 10 to 19 come in here with their uses of tile 0.
    for (int a = before; a < after; ++a) {
        if (!in_span(a)) add_arrangement(usage, tileset, a);
    }
    // The reverse case: clearing 20 again drops the count to 10, and 10 to 19 leave here. Lying
    // outside the span, they still hold the entries that were counted.
    for (int a = after; a < before; ++a) {
        if (!in_span(a)) remove_arrangement(usage, tileset, a);
    }
}

void TileUsage::add_arrangement(TilesetUsage& usage, const workspace::Tileset& tileset, int a) {
    const std::size_t word = std::size_t(a / kWordBits);
    const std::uint64_t bit = std::uint64_t{1} << (a % kWordBits);
    for_each_cell_tile(tileset, a, [&](workspace::TilemapEntry entry) {
        const std::size_t unit = index(TileUnit::named_by(entry));
        ++usage.cells[unit];
        // The holder bit tells whether this arrangement was already counted for the tile: one that
        // names a tile three times adds 3 to cells and 1 to arrangements.
        if ((usage.holders[unit][word] & bit) == 0) {
            usage.holders[unit][word] |= bit;
            ++usage.arrangements[unit];
        }
    });
}

void TileUsage::remove_arrangement(TilesetUsage& usage, const workspace::Tileset& tileset, int a) {
    const std::size_t word = std::size_t(a / kWordBits);
    const std::uint64_t bit = std::uint64_t{1} << (a % kWordBits);
    for_each_cell_tile(tileset, a, [&](workspace::TilemapEntry entry) {
        const std::size_t unit = index(TileUnit::named_by(entry));
        --usage.cells[unit];
        // The first cell that names the tile clears the bit, which is right only because the whole
        // arrangement goes. The tileset must still hold the entries that were added, or other
        // tiles' counters would be lowered.
        if ((usage.holders[unit][word] & bit) != 0) {
            usage.holders[unit][word] &= ~bit;
            --usage.arrangements[unit];
        }
    });
}

void TileUsage::note_non_zero_entries(TilesetUsage& usage, const workspace::Tileset& tileset, int a) {
    int non_zero = 0;
    for_each_cell_tile(tileset, a, [&](workspace::TilemapEntry entry) { non_zero += entry.value != 0 ? 1 : 0; });
    usage.non_zero[std::size_t(a)] = static_cast<std::uint8_t>(non_zero);
}

// The highest arrangement with a non-zero entry, plus 1, found downwards from `highest`: none
// at or above it has one.
void TileUsage::settle_stored_count(TilesetUsage& usage, int highest) {
    // A zero arrangement below a non-zero one stays stored: if only arrangement 5 has non-zero
    // entries the count is 6, and if none has it is 0.
    int stored = highest;
    while (stored > 0 && usage.non_zero[std::size_t(stored - 1)] == 0) --stored;
    usage.stored = stored;
}

}  // namespace tessaloon::scene
