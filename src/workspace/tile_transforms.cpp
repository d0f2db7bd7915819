/*
 * Computes changed tiles and writes them as one undo action named after the transform. A transform
 * is described backwards: for each place in the result, source_of says which pixel of the original
 * lands there, so no place is left out or filled twice. A single tile goes straight to
 * replace_bytes, while a block is built whole in a copy of its own and passed to write_tiles, so
 * that reading never meets tiles already flipped.
 */
#include "workspace/tile_transforms.hpp"

#include <algorithm>

#include "workspace/byte_stores.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

namespace {

constexpr int kLast = kTileSide - 1;

// The pixel of the original tile that lands at `at`.
CellPosition source_of(CellPosition at, TileTransform transform) {
    // Adding the side first keeps the remainder from going negative: position −1 gives 7, and
    // position 8 gives 0.
    const auto wrap = [](int position) { return (position + kTileSide) % kTileSide; };
    switch (transform) {
    case TileTransform::flip_horizontally: return {at.row, kLast - at.column};
    case TileTransform::flip_vertically: return {kLast - at.row, at.column};
    // The left column, read from the bottom up, becomes the top row: place (0, 0) takes pixel (7,
    // 0) and place (0, 7) takes pixel (0, 0).
    case TileTransform::rotate_clockwise: return {kLast - at.column, at.row};
    case TileTransform::rotate_counter_clockwise: return {at.column, kLast - at.row};
    // Column 0 takes the pixel of column 1, and column 7 that of column 0, the one pushed off the
    // edge.
    case TileTransform::shift_left: return {at.row, wrap(at.column + 1)};
    case TileTransform::shift_right: return {at.row, wrap(at.column - 1)};
    case TileTransform::shift_up: return {wrap(at.row + 1), at.column};
    case TileTransform::shift_down: return {wrap(at.row - 1), at.column};
    // Clear has no source pixel; transformed_tile returns before it would ask for one.
    case TileTransform::clear: break;
    }
    return at;
}

}  // namespace

ActionKind transform_action(TileTransform transform) {
    switch (transform) {
    case TileTransform::flip_horizontally: return ActionKind::flip_horizontally;
    case TileTransform::flip_vertically: return ActionKind::flip_vertically;
    case TileTransform::rotate_clockwise: return ActionKind::rotate_clockwise;
    case TileTransform::rotate_counter_clockwise: return ActionKind::rotate_counter_clockwise;
    case TileTransform::shift_left: return ActionKind::shift_left;
    case TileTransform::shift_right: return ActionKind::shift_right;
    case TileTransform::shift_up: return ActionKind::shift_up;
    case TileTransform::shift_down: return ActionKind::shift_down;
    case TileTransform::clear: return ActionKind::clear;
    }
    return ActionKind::clear;
}

TileCopy transformed_tile(TileBytes tile, TileTransform transform) {
    TileCopy result{};
    if (transform == TileTransform::clear) return result;
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            write_pixel(result, {row, column}, read_pixel(tile, source_of({row, column}, transform)));
        }
    }
    return result;
}

bool transform_tile(EditorState& state, TileNumber n, TileTransform transform) {
    if (!state.workspace.rom_loaded) return false;
    const TilesetNumber t = state.selection.tileset;
    // Built in a copy, since a pixel changed in place could be read again as the source of
    // another.
    const TileCopy changed = transformed_tile(state.workspace.tileset(t).tile(n), transform);
    return was_written(replace_bytes(state, transform_action(transform), tiles_region(t, n, 1), changed));
}

bool flip_block(EditorState& state, TileBlock block, TileTransform flip) {
    const bool horizontal = flip == TileTransform::flip_horizontally;
    TileBlockCopy flipped;
    flipped.columns = block.columns;
    flipped.rows = block.rows;
    const Tileset& tileset = state.workspace.tileset(state.selection.tileset);
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            // Mirrors the order of the tiles: in a block 3 columns wide, column 0 takes the tile
            // of column 2. The flip below mirrors the pixels within each tile; only both together
            // flip the whole picture.
            const TileNumber source =
                horizontal ? block.at(row, block.columns - 1 - column) : block.at(block.rows - 1 - row, column);
            const TileCopy tile = transformed_tile(tileset.tile(source), flip);
            std::ranges::copy(tile, flipped.tile(row, column).begin());
        }
    }
    return write_tiles(state, transform_action(flip), block.first, flipped).changed;
}

}  // namespace tessaloon::workspace
