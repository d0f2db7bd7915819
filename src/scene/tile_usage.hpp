#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "scene/tile_unit.hpp"
#include "workspace/arrangement_observer.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::scene {

enum class SearchDirection { forward, backward };

// How many arrangement cells name each tile (bits 0..8 of the entry, whatever its flips and
// bit 9) and which arrangements hold them, for every tileset. Only the arrangements a save
// stores count, those below the tileset's arrangement count: the zero entries of a stored
// arrangement name tile 0, the unstored ones past the count name nothing.
//
// Attached to an editor state it follows every change to the arrangements as the change
// happens, in a few steps per changed arrangement, so no query ever counts afresh. Fixed
// storage, about 1.3 MB: make it once, next to the editor state. Not for use by two threads.
class TileUsage final : public workspace::ArrangementObserver {
public:
    TileUsage() = default;
    TileUsage(const TileUsage&) = delete;
    TileUsage& operator=(const TileUsage&) = delete;
    ~TileUsage();

    // Counts every tileset of the state afresh and follows its later changes until detached.
    void attach(workspace::EditorState& state);
    void detach();
    // Counts every tileset of the workspace afresh.
    void count(const workspace::Workspace& workspace);

    int cells_using(workspace::TilesetNumber t, TileUnit unit) const { return of(t).cells[index(unit)]; }
    int arrangements_using(workspace::TilesetNumber t, TileUnit unit) const { return of(t).arrangements[index(unit)]; }
    bool used(workspace::TilesetNumber t, TileUnit unit) const { return cells_using(t, unit) != 0; }
    // The tileset's arrangement count as this knows it.
    int stored_arrangements(workspace::TilesetNumber t) const { return of(t).stored; }
    bool uses(workspace::TilesetNumber t, TileUnit unit, workspace::ArrangementNumber a) const;

    // The arrangements that use the unit, lowest first, as many as `out` holds; returns how
    // many there are in all.
    int arrangements_of(workspace::TilesetNumber t, TileUnit unit, std::span<workspace::ArrangementNumber> out) const;
    // The nearest arrangement after (or before) `from` that uses the unit, wrapping round; `from`
    // itself when it is the only one; none when no arrangement uses it.
    std::optional<workspace::ArrangementNumber> next_use(workspace::TilesetNumber t, TileUnit unit,
                                                         workspace::ArrangementNumber from,
                                                         SearchDirection direction) const;

    void arrangements_changing(workspace::TilesetNumber t, const workspace::Tileset& tileset,
                               workspace::ArrangementSpan span) override;
    void arrangements_changed(workspace::TilesetNumber t, const workspace::Tileset& tileset,
                              workspace::ArrangementSpan span) override;
    void workspace_replaced(const workspace::Workspace& workspace) override { count(workspace); }

private:
    static constexpr int kWordBits = 64;
    static constexpr int kArrangementWords = workspace::kArrangementsPerTileset / kWordBits;
    using ArrangementSet = std::array<std::uint64_t, kArrangementWords>;

    struct TilesetUsage {
        std::array<std::uint16_t, kUnitCount> cells{};
        std::array<std::uint16_t, kUnitCount> arrangements{};
        std::array<ArrangementSet, kUnitCount> holders{};
        // Non-zero entries per arrangement, whose highest non-zero arrangement gives the count.
        std::array<std::uint8_t, workspace::kArrangementsPerTileset> non_zero{};
        int stored = 0;
        // Stored when the change began.
        int stored_before = 0;
    };

    static std::size_t index(TileUnit unit) { return std::size_t(unit.value); }
    TilesetUsage& of(workspace::TilesetNumber t) { return tilesets_[std::size_t(t.value)]; }
    const TilesetUsage& of(workspace::TilesetNumber t) const { return tilesets_[std::size_t(t.value)]; }

    static void add_arrangement(TilesetUsage& usage, const workspace::Tileset& tileset, int a);
    static void remove_arrangement(TilesetUsage& usage, const workspace::Tileset& tileset, int a);
    static void note_non_zero_entries(TilesetUsage& usage, const workspace::Tileset& tileset, int a);
    static void settle_stored_count(TilesetUsage& usage, int highest);

    std::array<TilesetUsage, workspace::kTilesetCount> tilesets_{};
    workspace::EditorState* attached_ = nullptr;
};

}  // namespace tessaloon::scene
