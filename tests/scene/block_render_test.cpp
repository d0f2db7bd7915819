/*
 * Checks that blocks drawn to a picture can be read back without loss. Entries are rendered once
 * per layer, the pixels are turned into pictures, and an import planned from both pictures has to
 * find the same entries again. The other tests cover the unused room in the last row of blocks and
 * the ranges that are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scene/block_render.hpp"
#include "scene/picture_import.hpp"
#include "scene_fixture.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;

BlockPicture picture_of(const std::vector<std::uint32_t>& pixels, views::ClientSize size) {
    std::vector<std::uint8_t> rgba;
    for (const std::uint32_t pixel : pixels) {
        // Takes the pixel as 0xRRGGBB and adds a full alpha byte, as the picture is built from
        // four bytes per pixel.
        rgba.insert(rgba.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel), 0xFF});
    }
    return picture_from_rgba(size.width, size.height, rgba);
}

TEST_F(SceneTest, BlocksDrawnOutComeBackAsTheSameEntriesThroughAPictureImport) {
    // Six subpalettes of colours no other holds.
    for (int i = 0; i < workspace::kWorkingPaletteSize; ++i) {
        // i / 16 goes into blue and i % 16 into both green and red, with red one higher: i = 17
        // gives 0x0422. Red reaches 16 at most, so nothing carries over and the colours stay
        // distinct.
        state->working_palette.colours[std::size_t(i)] = workspace::to_display(
            workspace::Bgr555{static_cast<std::uint16_t>(0x0400 * (i / 16) + 0x21 * (i % 16) + 1)});
    }
    for (int u = 1; u < 40; ++u) set_unit(TileUnit{u}, {asymmetric_tile(u), asymmetric_tile(u + 1000)});
    set_tile(workspace::TileNumber{450}, asymmetric_tile(450));
    // Four blocks of every flip and subpalette, bits 9 and 13 clear as an import writes them.
    for (int a = 0; a < 4; ++a) {
        for (int i = 0; i < 16; ++i) {
            // Tile 450 is put in once to cover a tile drawn without a partner; the others run
            // through 1 to 39 and wrap.
            const int tile = a == 2 && i == 5 ? 450 : 1 + (a * 16 + i) % 39;
            // Flip in bits 14 and 15, subpalette 2 to 7 from bit 10, tile below. For a = 1, i = 3
            // that is flip 3, subpalette 6 and tile 20: 0xD814.
            const auto entry = static_cast<std::uint16_t>(((i % 4) << 14) | ((2 + (a + i) % 6) << 10) | tile);
            set_entry(a, {i / 4, i % 4}, entry);
        }
    }
    const BlockRange range{ArrangementNumber{0}, 4, 2};
    const views::ClientSize size = block_picture_size(range);
    ASSERT_EQ(size, (views::ClientSize{64, 64}));
    const BlockPicture layer1 =
        picture_of(render_blocks(tileset(), state->working_palette, range, PictureLayer::layer1), size);
    const BlockPicture layer2 =
        picture_of(render_blocks(tileset(), state->working_palette, range, PictureLayer::layer2), size);

    const Result<PictureImportPlan> back = plan_picture_import(
        *state, *usage, {kTileset, ArrangementNumber{100}, &layer1, &layer2, palette_colours(state->working_palette)});
    ASSERT_TRUE(back.has_value()) << back.error().message;
    // The tiles are still in the tileset, so the plan must match them and not add copies.
    EXPECT_EQ(back->tally.new_tiles, 0);
    for (int a = 0; a < 4; ++a) {
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(back->entries[std::size_t(a * 16 + i)].value,
                      tileset().entry(ArrangementNumber{a}, {i / 4, i % 4}).value)
                << "arrangement " << a << ", cell " << i;
        }
    }
}

TEST_F(SceneTest, TheRoomAfterTheLastBlockIsBlack) {
    // Even colour 0 is now light, so a drawn blank tile can be told from room left black.
    state->working_palette.colours.fill(workspace::DisplayColour{0xF8F8F8});
    for (int a = 0; a < 3; ++a) {
        for (int i = 0; i < 16; ++i) set_entry(a, {i / 4, i % 4}, 0x0800);
    }
    const BlockRange range{ArrangementNumber{0}, 3, 2};
    const std::vector<std::uint32_t> pixels =
        render_blocks(tileset(), state->working_palette, range, PictureLayer::layer1);
    ASSERT_EQ(pixels.size(), 64u * 64u);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Three blocks, two across, leave the fourth 32 by 32 place empty.
            const bool after_last = x >= 32 && y >= 32;
            ASSERT_EQ(pixels[std::size_t(y * 64 + x)], after_last ? 0u : 0xF8F8F8u) << "x " << x << ", y " << y;
        }
    }
}

TEST(BlockRange, RefusesEmptyRangesAndRangesPastTheLastArrangement) {
    const auto refusal = [](const BlockRange& range) {
        const Status<> drawable = block_range_problem(range);
        return drawable ? std::string() : drawable.error().message;
    };
    EXPECT_EQ(refusal({ArrangementNumber{0}, 0, 1}), "the count must be at least 1");
    EXPECT_EQ(refusal({ArrangementNumber{0}, 1, 0}), "the blocks across must be at least 1");
    EXPECT_EQ(refusal({ArrangementNumber{1020}, 5, 5}), "arrangements 1020–1024 run past the last one, 1023");
    // 1020 + 4 - 1 = 1023 just fits, and a row may be wider than the count.
    EXPECT_TRUE(block_range_problem({ArrangementNumber{1020}, 4, 5}).has_value());
}

}  // namespace
}  // namespace tessaloon::scene
