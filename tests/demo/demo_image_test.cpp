#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "demo/demo_image.hpp"
#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

class DemoImageTest : public OpenSaveTest {
protected:
    // The demo image built in a state of its own, written to a file and opened in `state`.
    void open_demo() {
        auto builder = std::make_unique<EditorState>();
        demo::build_demo_image(*builder);
        const auto bytes = builder->image.bytes();
        ASSERT_EQ(open_rom_image(*state, write_file({bytes.begin(), bytes.end()}, "demo.smc")).outcome,
                  OpenOutcome::loaded);
    }
};

TEST_F(DemoImageTest, IsTheSameBytesOnEveryRun) {
    auto first = std::make_unique<EditorState>();
    auto second = std::make_unique<EditorState>();
    second->image.bytes()[100] = 0x55;  // whatever the state held before does not matter
    demo::build_demo_image(*first);
    demo::build_demo_image(*second);
    EXPECT_TRUE(std::ranges::equal(first->image.bytes(), second->image.bytes()));
}

TEST_F(DemoImageTest, OpensCleanlyAsAnImageNoSaveHasTouched) {
    open_demo();
    for (int t = 0; t < kTilesetCount; ++t) {
        SCOPED_TRACE(t);
        const Tileset& ts = tileset(t);
        EXPECT_FALSE(ts.graphics_modified || ts.arrangements_modified);
        EXPECT_GE(ts.catalogue.count, 2);
        EXPECT_GE(arrangement_count(ts), 256);
    }
    // Nothing is flagged, so a save stores no stream and writes back the same image.
    const SaveResult saved = save_rom_image(*state, folder / "saved.smc");
    ASSERT_EQ(saved.outcome, SaveOutcome::saved);
    EXPECT_EQ(saved.store_end, rom::kRelocationAreaStart);
    EXPECT_EQ(file_bytes(folder / "saved.smc"), file_bytes(folder / "demo.smc"));
}

// Scenery, not blanks: nearly every tile drawn in several colours, each tileset's tiles its
// own, and arrangements that mirror their tiles and mix palettes.
TEST_F(DemoImageTest, DrawsEveryTilesetInItsOwnTilesAndArrangements) {
    open_demo();
    std::set<std::vector<std::uint8_t>> graphics;
    for (int t = 0; t < kTilesetCount; ++t) {
        SCOPED_TRACE(t);
        const Tileset& ts = tileset(t);
        int flat_tiles = 0;
        for (int n = 0; n < 896; ++n) {
            std::set<int> colours;
            for (int p = 0; p < 64; ++p) colours.insert(read_pixel(ts.tile(TileNumber{n}), {p / 8, p % 8}));
            flat_tiles += colours.size() == 1 ? 1 : 0;
        }
        EXPECT_LT(flat_tiles, 896 / 20);
        graphics.insert({ts.graphics.begin(), ts.graphics.begin() + kGraphicsStreamLength});

        std::set<int> palettes;
        bool mirrored = false;
        for (int a = 0; a < arrangement_count(ts); ++a) {
            for (int i = 0; i < kEntriesPerArrangement; ++i) {
                const TilemapEntry e = ts.entry(ArrangementNumber{a}, {i / 4, i % 4});
                palettes.insert(e.palette_number());
                mirrored = mirrored || e.horizontal_flip();
                ASSERT_GE(e.palette_number(), kFirstDrawnPaletteNumber);
            }
        }
        EXPECT_TRUE(mirrored);
        EXPECT_GE(palettes.size(), 4u);
    }
    EXPECT_EQ(graphics.size(), std::size_t{kTilesetCount});
}

TEST_F(DemoImageTest, GivesArrangementsPropertiesThatFollowWhatTheyShow) {
    open_demo();
    std::set<std::uint8_t> seen;
    for (int t = 0; t < kTilesetCount; ++t) {
        for (int a = 0; a < arrangement_count(tileset(t)); ++a) {
            for (const std::uint8_t byte : tileset(t).properties[std::size_t(a)]) seen.insert(byte);
        }
    }
    // Open ground, water, lava, doors, what is drawn over the walker, and solid cells.
    EXPECT_EQ(seen, (std::set<std::uint8_t>{0x00, 0x04, 0x08, 0x10, 0x40, 0x80}));
}

}  // namespace
}  // namespace tessaloon::workspace
