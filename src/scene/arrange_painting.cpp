/*
 * Turns pointer positions in the Arrange editor into painted tile pixels. A press or drag maps its
 * point to a pixel of the current arrangement, a drag adds the line from the stroke's newest
 * pixel, and each pixel is painted through the tilemap entry of its cell, after a copy of the
 * shared unit where one is asked for. Press and drag share the open undo action and the stroke's
 * block_last, which holds that newest pixel.
 */
#include "scene/arrange_painting.hpp"

#include <array>
#include <cstdlib>

#include "scene/block_edits.hpp"
#include "scene/tile_states.hpp"
#include "views/tile_editor.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {

using workspace::ArrangementNumber;
using workspace::CellPosition;
using workspace::kArrangementSide;
using workspace::kTileSide;
using workspace::TilemapEntry;

namespace {

std::optional<TileUnit> slot_for_copy(const TileUsage& usage, const workspace::Tileset& tileset,
                                      workspace::TilesetNumber t, TileUnit unit) {
    // A second half with pixels needs a slot with a partner, or the copy would lose it. The search
    // goes up from unit 0, so the lowest fitting slot wins.
    const bool needs_partner = !blank(unit_pixels(tileset, unit).second);
    for (int u = 0; u < kUnitCount; ++u) {
        const TileUnit slot{u};
        if (needs_partner && !slot.has_partner()) continue;
        if (free_slot(usage, tileset, t, slot)) return slot;
    }
    return std::nullopt;
}

void copy_tile(workspace::EditorState& state, workspace::TileNumber from, workspace::TileNumber to) {
    std::array<std::uint8_t, workspace::kTileBytes> bytes{};
    const workspace::TileBytes source = state.workspace.tileset(state.selection.tileset).tile(from);
    std::copy(source.begin(), source.end(), bytes.begin());
    replace_tile(state, workspace::ActionKind::paint, state.selection.tileset, to, bytes);
}

// The unit's halves go to the slot, and the current arrangement's cells that named the unit name
// the slot, their other bits kept. A slot without a partner only takes a unit whose second half
// is blank, as the slot's counts.
void move_to_copy(workspace::EditorState& state, TileUnit unit, TileUnit slot) {
    copy_tile(state, unit.first_half(), slot.first_half());
    const auto partner = unit.second_half();
    const auto slot_partner = slot.second_half();
    if (partner && slot_partner) copy_tile(state, *partner, *slot_partner);

    const workspace::Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    std::array<std::uint8_t, kCellsPerBlock * workspace::kTilemapEntryBytes> entries{};
    // The arrangement is written as one run, so cells naming other units are put back unchanged.
    for (int i = 0; i < kCellsPerBlock; ++i) {
        const TilemapEntry entry =
            tileset.entry(state.selection.arrangement, {i / kArrangementSide, i % kArrangementSide});
        put_entry(entries, i, TileUnit::named_by(entry) == unit ? with_tile(entry, slot) : entry);
    }
    replace_entries(state, workspace::ActionKind::paint, state.selection.tileset, state.selection.arrangement, entries);
}

// Visits every block pixel of the straight line from `from` to `to` but `from` itself, by
// Bresenham's rule, as the tile editors' pencil joins its positions.
template <typename Visit>
void for_each_pixel_after(BlockPixel from, BlockPixel to, Visit visit) {
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int step_x = from.x < to.x ? 1 : -1;
    const int step_y = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    BlockPixel at = from;
    while (at.x != to.x || at.y != to.y) {
        // Both tests use the value from before either changes the error, so one step can move
        // along x and y together. From (0, 0) to (3, 1) the error starts at 2 and the visits are
        // (1, 0), (2, 1) and (3, 1).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.x += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            at.y += step_y;
        }
        visit(at);
    }
}

}  // namespace

ArrangePaintResult paint_in_arrangement(workspace::EditorState& state, const TileUsage& usage, BlockPixel pixel,
                                        CopyFirst copy) {
    ArrangePaintResult result;
    const CellPosition cell{pixel.y / kTileSide, pixel.x / kTileSide};
    const workspace::TilesetNumber t = state.selection.tileset;
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    TilemapEntry entry = tileset.entry(state.selection.arrangement, cell);
    TileUnit unit = TileUnit::named_by(entry);
    result.tile = unit.first_half();
    result.arrangements_using = usage.arrangements_using(t, unit);

    // Without a loaded ROM, or with a single arrangement using the unit, painting goes ahead in
    // place. When no slot is found nothing is painted, and the result still carries the shared
    // tile and its count.
    if (copy == CopyFirst::when_shared && result.arrangements_using > 1 && state.workspace.rom_loaded) {
        const auto slot = slot_for_copy(usage, tileset, t, unit);
        if (!slot) {
            result.no_free_slot = true;
            return result;
        }
        move_to_copy(state, unit, *slot);
        // The cell now names the slot, so entry and unit are taken again; painting with the old
        // unit would change the shared tile.
        entry = tileset.entry(state.selection.arrangement, cell);
        unit = *slot;
        result.tile = unit.first_half();
        result.arrangements_using = usage.arrangements_using(t, unit);
    }
    const int row = pixel.y % kTileSide;
    const int column = pixel.x % kTileSide;
    // A flipped cell shows its tile mirrored, so the position is mirrored back. Block pixel x 13
    // is column 5 of its cell; under a horizontal flip it paints tile column 7 - 5 = 2.
    const CellPosition in_tile{entry.vertical_flip() ? kTileSide - 1 - row : row,
                               entry.horizontal_flip() ? kTileSide - 1 - column : column};
    result.changed = workspace::paint_pixel(state, unit.first_half(), in_tile);
    return result;
}

std::optional<BlockPixel> arrange_editor_block_pixel(views::ClientPoint point) {
    if (!views::kArrangeEditorSize.contains(point)) return std::nullopt;
    const int x = point.x % views::kArrangeEditorPitch / views::kArrangeEditorScale;
    const int y = point.y % views::kArrangeEditorPitch / views::kArrangeEditorScale;
    // A remainder beyond the tile's eight scaled pixels lies on the gap line that follows it.
    if (x >= kTileSide || y >= kTileSide) return std::nullopt;
    return BlockPixel{point.x / views::kArrangeEditorPitch * kTileSide + x,
                      point.y / views::kArrangeEditorPitch * kTileSide + y};
}

std::optional<ArrangePaintResult> arrange_paint_press(workspace::EditorState& state, const TileUsage& usage,
                                                      views::ClientPoint point, CopyFirst copy) {
    state.drawing.stroke = {};
    // The action opens before the point is tested, so a press on a gap line still starts a stroke;
    // the first drag that reaches a pixel then paints just that one.
    state.undo_history.begin_action(workspace::ActionKind::paint);
    const auto pixel = arrange_editor_block_pixel(point);
    if (!pixel) return std::nullopt;
    state.drawing.stroke.block_last = CellPosition{pixel->y, pixel->x};
    return paint_in_arrangement(state, usage, *pixel, copy);
}

std::optional<ArrangePaintResult> arrange_paint_drag(workspace::EditorState& state, const TileUsage& usage,
                                                     views::ClientPoint point, CopyFirst copy) {
    const auto pixel = arrange_editor_block_pixel(point);
    // A gap line leaves block_last alone, so the next pixel is joined across it.
    if (!pixel) return std::nullopt;
    state.undo_history.continue_action(workspace::ActionKind::paint);
    // Read before tile_editor_stroke_left, which makes the line start afresh, and stored again
    // after it.
    const std::optional<CellPosition> last = state.drawing.stroke.block_last;
    // The pointer is on neither tile editor, so their pencil does not join across Arrange.
    views::tile_editor_stroke_left(state);
    state.drawing.stroke.block_last = CellPosition{pixel->y, pixel->x};
    if (!last) return paint_in_arrangement(state, usage, *pixel, copy);
    ArrangePaintResult painted;
    // A move within the same pixel visits nothing and returns the default result, for which
    // arrange_paint_text is empty.
    for_each_pixel_after({last->column, last->row}, *pixel, [&](BlockPixel on_line) {
        const ArrangePaintResult result = paint_in_arrangement(state, usage, on_line, copy);
        painted = {painted.changed || result.changed, result.tile, result.arrangements_using,
                   painted.no_free_slot || result.no_free_slot};
    });
    return painted;
}

std::string arrange_paint_text(const ArrangePaintResult& result) {
    const std::string tile = "tile " + std::to_string(result.tile.value);
    // Tested first, because a failed copy also has a count above 1 and would otherwise read as
    // shared.
    if (result.no_free_slot) return "no free slot for a private copy of " + tile;
    if (result.arrangements_using <= 1) return {};
    return tile + " is shared by " + std::to_string(result.arrangements_using) + " arrangements";
}

}  // namespace tessaloon::scene
