/*
 * Checks copying, cutting, pasting and flipping of rectangular tile blocks, and the arithmetic
 * that makes a block from two tiles. The editing tests share a fixture that fills the selected
 * tileset with a known pattern; they snapshot its graphics, run one operation and compare the
 * result tile by tile with what the snapshot predicts. A successful edit must also stand as a
 * single undo entry that restores the snapshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "editor_state_fixture.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection.hpp"
#include "workspace/tile.hpp"
#include "workspace/tile_block.hpp"
#include "workspace/tile_transforms.hpp"

namespace tessaloon::workspace {
namespace {

// Tiles whose bytes tell every tile and every byte apart: byte k of tile n holds n + 7k.
class TileBlocks : public EditorStateTest {
protected:
    // The bytes are written straight into the graphics, past the edit operations, so the history
    // starts empty. The cast keeps the low eight bits: byte 10 of tile 200 is 200 + 70 = 270,
    // stored as 14.
    void SetUp() override {
        state->workspace.rom_loaded = true;
        state->selection.tileset = TilesetNumber{6};
        for (std::size_t i = 0; i < current_tileset().graphics.size(); ++i) {
            current_tileset().graphics[i] = static_cast<std::uint8_t>(i / kTileBytes + 7 * (i % kTileBytes));
        }
    }

    std::vector<std::uint8_t> bytes_of(TileNumber n) {
        const TileBytes tile = current_tileset().tile(n);
        return {tile.begin(), tile.end()};
    }
    std::vector<std::uint8_t> graphics() {
        return {current_tileset().graphics.begin(), current_tileset().graphics.end()};
    }
    static std::vector<std::uint8_t> bytes_of(const std::vector<std::uint8_t>& graphics, TileNumber n) {
        const auto first = graphics.begin() + n.value * kTileBytes;
        return {first, first + kTileBytes};
    }
};

TEST(TileBlockGeometry, BlocksBetweenTwoTilesAndTheCurrentBlock) {
    // Tile 70 is row 2, column 6 and tile 3 is row 0, column 3, so the block spans columns 3 to 6
    // and rows 0 to 2.
    EXPECT_EQ(block_between(TileNumber{70}, TileNumber{3}), (TileBlock{TileNumber{3}, 4, 3}));
    // Neither tile is the top left corner here: row 1 comes from tile 35 and column 2 from tile
    // 66, giving 1 * 32 + 2 = 34.
    EXPECT_EQ(block_between(TileNumber{35}, TileNumber{66}), (TileBlock{TileNumber{34}, 2, 2})) << "other diagonal";
    EXPECT_EQ(block_between(TileNumber{9}, TileNumber{9}), (TileBlock{TileNumber{9}, 1, 1}));

    Selection selection;
    selection.tile = TileNumber{66};
    // Holds tiles 33 to 35 and 65 to 67. It counts only while the selected tile is inside it;
    // otherwise the current block is the selected tile alone.
    selection.marked_block = TileBlock{TileNumber{33}, 3, 2};
    EXPECT_EQ(current_block(selection), selection.marked_block);
    selection.tile = TileNumber{36};  // moved off the block by a key or a pick
    EXPECT_EQ(current_block(selection), (TileBlock{TileNumber{36}}));
    selection.tile = TileNumber{97};  // below the block's last row
    EXPECT_EQ(current_block(selection), (TileBlock{TileNumber{97}}));
}

struct ClipCase {
    std::string name;
    TileNumber at;
    int columns;
    int rows;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's raw bytes.
void PrintTo(const ClipCase& test, std::ostream* out) { *out << test.name; }

class PasteClipping : public TileBlocks, public ::testing::WithParamInterface<ClipCase> {};

// A 3 × 2 block copied from tiles 100..102 and 132..134, pasted at `at`.
TEST_P(PasteClipping, WritesWhatFitsOnTheSheetAndSaysWhetherItClipped) {
    const ClipCase& c = GetParam();
    const TileBlock source{TileNumber{100}, 3, 2};
    copy_tiles(*state, source);
    const std::vector<std::uint8_t> before = graphics();

    const PasteTilesResult result = paste_tiles(*state, c.at, *state->clipboard.tiles);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.clipped, c.columns < 3 || c.rows < 2);
    // The expected footprint, already cut down to what fits. Tiles outside it must keep their
    // bytes, which catches a paste that runs past the right edge into the next row or from the
    // first sheet into the second.
    const TileBlock written{c.at, c.columns, c.rows};
    for (int n = 0; n < kTilesPerTileset; ++n) {
        const TileNumber tile{n};
        if (!written.contains(tile)) {
            ASSERT_EQ(bytes_of(tile), bytes_of(before, tile)) << "tile " << n << " lies outside what fits";
            continue;
        }
        // Place within the block. Pasting at 62, tile 95 is row 2, column 31 against row 1, column
        // 30, so it must hold what block row 1, column 1 held: tile 100 + 32 + 1 = 133.
        const int row = n / kSheetColumns - c.at.value / kSheetColumns;
        const int column = n % kSheetColumns - c.at.value % kSheetColumns;
        EXPECT_EQ(bytes_of(tile), bytes_of(before, source.at(row, column))) << "tile " << n;
    }
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::paste);
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_EQ(graphics(), before);
}

// A sheet is 32 tiles wide and 16 rows high, and the second one starts at 512. Tile 31 is in the
// last column and 62 in the one before it. Tile 484 is in the last row of the first sheet, so its
// second row is dropped even though tile numbers go on past 511.
INSTANTIATE_TEST_SUITE_P(Places, PasteClipping,
                         ::testing::Values(ClipCase{"whole_block_fits", TileNumber{200}, 3, 2},
                                           ClipCase{"right_edge_leaves_one_column", TileNumber{31}, 1, 2},
                                           ClipCase{"right_edge_leaves_two_columns", TileNumber{62}, 2, 2},
                                           ClipCase{"last_row_of_the_sheet", TileNumber{15 * 32 + 4}, 3, 1},
                                           ClipCase{"bottom_right_corner", TileNumber{511}, 1, 1},
                                           ClipCase{"last_row_of_layer_two", TileNumber{512 + 15 * 32}, 3, 1},
                                           ClipCase{"layer_two_fits", TileNumber{512 + 40}, 3, 2}),
                         [](const auto& test) { return test.param.name; });

TEST_F(TileBlocks, CutCopiesTheBlockThenClearsItAsOneAction) {
    const TileBlock block{TileNumber{66}, 2, 3};
    const std::vector<std::uint8_t> before = graphics();
    ASSERT_TRUE(cut_tiles(*state, block));
    ASSERT_TRUE(state->clipboard.tiles.has_value());
    EXPECT_EQ(state->clipboard.tiles->columns, 2);
    EXPECT_EQ(state->clipboard.tiles->rows, 3);
    for (int n = 0; n < kTilesPerTileset; ++n) {
        const TileNumber tile{n};
        EXPECT_EQ(bytes_of(tile),
                  block.contains(tile) ? std::vector<std::uint8_t>(kTileBytes, 0) : bytes_of(before, tile))
            << "tile " << n;
    }
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), ActionKind::cut);
    ASSERT_EQ(undo(*state), UndoResult::undone);
    EXPECT_EQ(graphics(), before);

    // What was cut pastes back as it was.
    ASSERT_TRUE(paste_tiles(*state, TileNumber{300}, *state->clipboard.tiles).changed);
    // The undo left the clipboard filled. The far corner shows a wrong row step: 300 + 65 = 365
    // must match 66 + 65 = 131.
    EXPECT_EQ(bytes_of(TileNumber{300 + 32 * 2 + 1}), bytes_of(before, block.at(2, 1)));
}

struct BlockFlipCase {
    std::string name;
    TileTransform flip;
    // Where the tile that ends up in block row 0, column 0 of a 3 × 2 block came from.
    int source_row;
    int source_column;
};

void PrintTo(const BlockFlipCase& test, std::ostream* out) { *out << test.name; }

class BlockFlips : public TileBlocks, public ::testing::WithParamInterface<BlockFlipCase> {};

TEST_P(BlockFlips, FlipTheBlockAsOnePicture) {
    const BlockFlipCase& c = GetParam();
    const TileBlock block{TileNumber{37}, 3, 2};
    const std::vector<std::uint8_t> before = graphics();
    ASSERT_TRUE(flip_block(*state, block, c.flip));
    for (int row = 0; row < block.rows; ++row) {
        for (int column = 0; column < block.columns; ++column) {
            const bool horizontal = c.flip == TileTransform::flip_horizontally;
            // Tiles trade places within the block and each is also flipped inside. A horizontal
            // flip puts the mirrored tile 39 at 37; moving the tiles alone would break the picture
            // at their edges.
            const TileNumber source =
                horizontal ? block.at(row, block.columns - 1 - column) : block.at(block.rows - 1 - row, column);
            const std::vector<std::uint8_t> source_bytes = bytes_of(before, source);
            const TileCopy expected = transformed_tile(TileBytes(source_bytes.data(), kTileBytes), c.flip);
            EXPECT_TRUE(std::ranges::equal(current_tileset().tile(block.at(row, column)), expected))
                << row << "," << column;
        }
    }
    // The source place is written out by hand in the case list, so this check does not rest on the
    // formula used in the loop.
    const std::vector<std::uint8_t> corner = bytes_of(before, block.at(c.source_row, c.source_column));
    EXPECT_TRUE(std::ranges::equal(current_tileset().tile(block.first),
                                   transformed_tile(TileBytes(corner.data(), kTileBytes), c.flip)));
    EXPECT_EQ(bytes_of(TileNumber{36}), bytes_of(before, TileNumber{36})) << "left of the block";
    EXPECT_EQ(bytes_of(TileNumber{40}), bytes_of(before, TileNumber{40})) << "right of the block";
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), transform_action(c.flip));

    // The second flip is an entry of its own, so it takes two undos to empty the history again.
    ASSERT_TRUE(flip_block(*state, block, c.flip));
    EXPECT_EQ(graphics(), before) << "flipping twice gives the block back";
    undo(*state);
    undo(*state);
    EXPECT_EQ(graphics(), before);
}

INSTANTIATE_TEST_SUITE_P(Flips, BlockFlips,
                         ::testing::Values(BlockFlipCase{"horizontally", TileTransform::flip_horizontally, 0, 2},
                                           BlockFlipCase{"vertically", TileTransform::flip_vertically, 1, 0}),
                         [](const auto& test) { return test.param.name; });

TEST_F(TileBlocks, NothingIsPastedOrCutBeforeAnImageIsOpened) {
    // Copied while an image is loaded, so the clipboard holds tiles and the paste has something to
    // refuse.
    copy_tiles(*state, TileBlock{TileNumber{5}, 2, 2});
    state->workspace.rom_loaded = false;
    const std::vector<std::uint8_t> before = graphics();
    EXPECT_FALSE(paste_tiles(*state, TileNumber{0}, *state->clipboard.tiles).changed);
    EXPECT_FALSE(cut_tiles(*state, TileBlock{TileNumber{5}, 2, 2}));
    EXPECT_EQ(graphics(), before);
    EXPECT_TRUE(state->undo_history.empty());
}

}  // namespace
}  // namespace tessaloon::workspace
