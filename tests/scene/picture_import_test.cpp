#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scene/picture_import.hpp"
#include "scene/tile_states.hpp"
#include "scene_fixture.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {
namespace {

using workspace::ArrangementNumber;
using workspace::Bgr555;
using workspace::CellPosition;
using workspace::TileNumber;

constexpr int kFirst = 40;

// Colour i of subpalette s is 0x0400 * s + 0x21 * i; subpalette 3 holds subpalette 2's
// colours too, and colour 9 of subpalette 1 repeats its colour 4.
PaletteColours test_palette() {
    PaletteColours palette{};
    for (int s = 0; s < 6; ++s) {
        for (int i = 0; i < 16; ++i)
            palette[std::size_t(s * 16 + i)] = Bgr555{static_cast<std::uint16_t>(0x0400 * s + 0x21 * i)};
    }
    for (int i = 0; i < 16; ++i) palette[std::size_t(3 * 16 + i)] = palette[std::size_t(2 * 16 + i)];
    palette[16 + 9] = palette[16 + 4];
    return palette;
}

Bgr555 colour(int s, int i) { return test_palette()[std::size_t(s * 16 + i)]; }

// A picture of `blocks_across` × `blocks_down` blocks, all transparent.
BlockPicture empty_picture(int blocks_across, int blocks_down = 1) {
    BlockPicture picture{blocks_across * 32, blocks_down * 32, {}};
    picture.pixels.assign(std::size_t(picture.width * picture.height), PicturePixel{{}, true});
    return picture;
}

// Draws the tile's pixels into cell (x, y) of the picture, in the colours of subpalette s.
void draw_cell(BlockPicture& picture, int x, int y, const TilePixels& pixels, int s) {
    for (int i = 0; i < kTilePixels; ++i) {
        const std::uint8_t index = pixels[std::size_t(i)];
        PicturePixel& pixel = picture.pixels[std::size_t((y * 8 + i / 8) * picture.width + x * 8 + i % 8)];
        pixel = index == 0 ? PicturePixel{{}, true} : PicturePixel{colour(s, index), false};
    }
}

class PictureImportTest : public SceneTest {
protected:
    PictureImportRequest request(const BlockPicture& picture, const BlockPicture* layer2 = nullptr) const {
        return {kTileset, ArrangementNumber{kFirst}, &picture, layer2, test_palette()};
    }
    Result<PictureImportPlan> plan(const BlockPicture& picture, const BlockPicture* layer2 = nullptr) const {
        return plan_picture_import(*state, *usage, request(picture, layer2));
    }
    // Tiles 0..19 are drawn and used, so the free slots start at 20.
    void use_first_tiles() {
        for (int u = 0; u < 20; ++u) {
            set_tile(TileNumber{u}, asymmetric_tile(100 + u));
            set_entry(u / 16, {(u % 16) / 4, u % 4}, static_cast<std::uint16_t>(0x0800 | u));
        }
    }
    workspace::TilemapEntry entry_at(int block, CellPosition cell) const {
        return state->workspace.tileset(kTileset).entry(ArrangementNumber{kFirst + block}, cell);
    }
};

// One cell of the picture against tiles the tileset holds.
struct MatchCase {
    std::string name;
    Flip drawn_flip;         // the cell shows tile 30 with this flip...
    int drawn_subpalette;    // ...in these colours
    bool layer2_matches;     // the Layer 2 picture shows tile 30's partner with the same flip
    std::uint16_t expected;  // the entry written
};

void PrintTo(const MatchCase& test, std::ostream* out) { *out << test.name; }

class CellMatching : public PictureImportTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(CellMatching, TakesTheExistingTileUnderTheFirstFlipThenLowestTileThenSubpalette) {
    use_first_tiles();
    const TilePixels tile = asymmetric_tile(7);
    const TilePixels partner = asymmetric_tile(8);
    set_unit(TileUnit{30}, {tile, partner});
    // The same picture again at 31, mirrored: a cell equal to 31 unflipped equals 30 flipped x.
    set_unit(TileUnit{31}, {flipped(tile, Flip::horizontal), flipped(partner, Flip::horizontal)});
    BlockPicture picture = empty_picture(1);
    BlockPicture layer2 = empty_picture(1);
    draw_cell(picture, 1, 2, flipped(tile, GetParam().drawn_flip), GetParam().drawn_subpalette);
    draw_cell(layer2, 1, 2, flipped(GetParam().layer2_matches ? partner : asymmetric_tile(9), GetParam().drawn_flip),
              GetParam().drawn_subpalette);

    const Result<PictureImportPlan> planned = plan(picture, &layer2);
    ASSERT_TRUE(planned.has_value()) << planned.error().message;
    apply_picture_import(*state, *planned);
    EXPECT_EQ(entry_at(0, {2, 1}).value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellMatching,
                         ::testing::Values(
                             // Subpalettes 2 and 3 both hold the colours: the lower one is taken.
                             MatchCase{"unflipped", Flip::none, 2, true, 0x1000 | 30},
                             // Unflipped, 31 matches; 30 would need a flip, which comes later in the order.
                             MatchCase{"mirrored_prefers_no_flip_over_a_lower_tile", Flip::horizontal, 2, true,
                                       0x1000 | 31},
                             MatchCase{"flipped_vertically", Flip::vertical, 2, true, 0x9000 | 30},
                             // 31 flipped y comes before 30 flipped both ways.
                             MatchCase{"flipped_both_ways", Flip::both, 2, true, 0x9000 | 31},
                             MatchCase{"in_a_subpalette_only_it_holds", Flip::none, 4, true, 0x1800 | 30},
                             // Layer 1 alone matches; both halves must, so the cell is a new tile. The blank cells
                             // before it took the lowest blank tile, slot 20, so it lands in 21.
                             MatchCase{"partner_differs", Flip::none, 2, false, 0x1000 | 21}));

TEST_F(PictureImportTest, AnUnpairedTileMatchesOnlyCellsWhoseLayer2IsBlank) {
    use_first_tiles();
    const TilePixels tile = asymmetric_tile(5);
    set_tile(TileNumber{400}, tile);
    // Tile 912 is no partner of 400: it is not stored.
    set_tile(TileNumber{912}, asymmetric_tile(6));
    BlockPicture picture = empty_picture(1);
    draw_cell(picture, 0, 0, tile, 0);
    BlockPicture layer2 = empty_picture(1);
    EXPECT_EQ(plan(picture, &layer2).value().entries[0].value, 0x0800 | 400);

    draw_cell(layer2, 0, 0, asymmetric_tile(6), 0);
    const Result<PictureImportPlan> with_layer2 = plan(picture, &layer2);
    ASSERT_TRUE(with_layer2.has_value()) << with_layer2.error().message;
    EXPECT_EQ(with_layer2->entries[0].value, 0x0800 | 20);
    EXPECT_EQ(with_layer2->tally.new_tiles, 1);
}

TEST_F(PictureImportTest, AColourHeldTwiceTakesTheLowerIndexAndTransparentPixelsColourZero) {
    use_first_tiles();
    BlockPicture picture = empty_picture(1);
    // Colour 4 of subpalette 1 is also its colour 9; colour 0 comes from transparency alone.
    TilePixels drawn{};
    drawn.fill(9);
    drawn[0] = 0;
    draw_cell(picture, 3, 3, drawn, 1);
    // A transparent pixel whose colour no subpalette holds is still colour 0.
    picture.pixels[std::size_t((3 * 8) * picture.width + 3 * 8)] = PicturePixel{Bgr555{0x7FFF}, true};

    const Result<PictureImportPlan> planned = plan(picture);
    ASSERT_TRUE(planned.has_value()) << planned.error().message;
    ASSERT_EQ(planned->new_units.size(), 1u);
    TilePixels expected{};
    expected.fill(4);
    expected[0] = 0;
    EXPECT_EQ(planned->new_units[0].pixels.first, expected);
    // The blank cells before it took slot 20.
    EXPECT_EQ(planned->new_units[0].slot.value, 21);
}

TEST_F(PictureImportTest, RepeatsOfANewTileShareItWithTheirFlips) {
    use_first_tiles();
    const TilePixels tile = asymmetric_tile(11);
    BlockPicture picture = empty_picture(2);
    draw_cell(picture, 0, 0, tile, 2);
    draw_cell(picture, 5, 0, flipped(tile, Flip::vertical), 2);
    draw_cell(picture, 6, 3, tile, 2);

    const Result<PictureImportPlan> planned = plan(picture);
    ASSERT_TRUE(planned.has_value()) << planned.error().message;
    EXPECT_EQ(planned->tally.new_tiles, 1);
    EXPECT_EQ(planned->tally.repeated, 2);
    EXPECT_EQ(planned->entries[0].value, 0x1000 | 20);
    EXPECT_EQ(planned->entries[16 + 1].value, 0x9000 | 20);          // block 1, row 0, column 1
    EXPECT_EQ(planned->entries[16 + 3 * 4 + 2].value, 0x1000 | 20);  // block 1, row 3, column 2
    // The transparent cells are blank and take the lowest blank tile.
    EXPECT_EQ(planned->entries[1].value, 0x0800 | 21);
}

TEST_F(PictureImportTest, BlocksPastTheStoredArrangementsLeaveTileZeroToTheZeroEntriesBeforeThem) {
    BlockPicture picture = empty_picture(1);
    for (int i = 0; i < 16; ++i) draw_cell(picture, i % 4, i / 4, asymmetric_tile(800 + i), 0);
    const Result<PictureImportPlan> planned = plan(picture);
    ASSERT_TRUE(planned.has_value()) << planned.error().message;
    EXPECT_EQ(planned->new_units.front().slot.value, 1);
    apply_picture_import(*state, *planned);
    EXPECT_TRUE(blank_unit(tileset(), TileUnit{0}));
    EXPECT_EQ(usage->cells_using(kTileset, TileUnit{0}), kFirst * 16);
    EXPECT_EQ(tally_usage(*usage, tileset(), kTileset).free, planned->tally.free_after);
}

TEST_F(PictureImportTest, ABlankCellThatTakesAFreeSlotKeepsItFromNewTiles) {
    use_first_tiles();
    BlockPicture picture = empty_picture(1);
    draw_cell(picture, 1, 0, asymmetric_tile(12), 0);
    const Result<PictureImportPlan> planned = plan(picture);
    ASSERT_TRUE(planned.has_value());
    // Cell 0 is blank and takes slot 20, so the new tile goes to 21.
    EXPECT_EQ(planned->entries[0].tile().value, 20);
    EXPECT_EQ(planned->entries[1].tile().value, 21);
}

// A refused import leaves the tileset, the flags and the history as they were.
class Refusal : public PictureImportTest {
protected:
    void expect_refused_and_nothing_changed(const Result<PictureImportPlan>& planned, const std::string& refusal) {
        const std::vector<std::uint8_t> graphics(tileset().graphics.begin(), tileset().graphics.end());
        const std::vector<std::uint8_t> arrangements(tileset().arrangements.begin(), tileset().arrangements.end());
        ASSERT_FALSE(planned.has_value());
        EXPECT_EQ(planned.error().message, refusal);
        EXPECT_EQ(std::vector(tileset().graphics.begin(), tileset().graphics.end()), graphics);
        EXPECT_EQ(std::vector(tileset().arrangements.begin(), tileset().arrangements.end()), arrangements);
        EXPECT_FALSE(tileset().graphics_modified || tileset().arrangements_modified);
        EXPECT_TRUE(state->undo_history.empty());
    }
};

TEST_F(Refusal, AColourNoSubpaletteHoldsNamesTheCell) {
    use_first_tiles();
    BlockPicture picture = empty_picture(2, 2);
    draw_cell(picture, 6, 5, asymmetric_tile(3), 5);
    picture.pixels[std::size_t((5 * 8 + 2) * picture.width + 6 * 8 + 1)] = PicturePixel{Bgr555{0x001F}, false};
    expect_refused_and_nothing_changed(
        plan(picture),
        "block 3 (arrangement 43), cell row 1, column 2, at x 48, y 40: no subpalette holds all its "
        "colours; the closest, subpalette 5, lacks #F80000");
}

TEST_F(Refusal, TooFewFreeSlotsSaysHowManyAreNeeded) {
    use_first_tiles();
    // Tiles 20..507 but 100 are drawn: five free slots remain, only one of them, 100, with a
    // stored partner. The blank cells take the lowest blank tile, 100.
    for (int u = 20; u < 508; ++u) {
        if (u != 100) set_tile(TileNumber{u}, asymmetric_tile(u));
    }
    BlockPicture picture = empty_picture(2);
    for (int x = 0; x < 6; ++x) draw_cell(picture, x, 1, asymmetric_tile(600 + x), 0);
    expect_refused_and_nothing_changed(plan(picture), "the picture needs 6 new tiles and 5 slots are free");

    // Every cell drawn, on both layers: none takes slot 100 as a blank tile.
    BlockPicture few = empty_picture(1);
    BlockPicture layer2 = empty_picture(1);
    for (int i = 0; i < 16; ++i) draw_cell(few, i % 4, i / 4, asymmetric_tile(700 + i % 2), 0);
    for (int i = 0; i < 16; ++i) draw_cell(layer2, i % 4, i / 4, asymmetric_tile(710 + i % 2), 0);
    expect_refused_and_nothing_changed(plan(few, &layer2),
                                       "the picture needs 2 new tiles and 5 slots are free; a new tile with a Layer 2 "
                                       "half needs a slot from 0 to 383, whose partner is stored");
}

TEST_F(Refusal, APictureThatIsNotWholeBlocksOrRunsPastTheLastArrangement) {
    BlockPicture ragged = empty_picture(1);
    ragged.width = 40;
    expect_refused_and_nothing_changed(
        plan(ragged),
        "the picture is 40 × 32 pixels; a picture of blocks is a whole number of 32 × 32 blocks "
        "across and down");
    const BlockPicture picture = empty_picture(2);
    const BlockPicture taller = empty_picture(2, 2);
    expect_refused_and_nothing_changed(
        plan(picture, &taller),
        "the Layer 2 picture is 64 × 64 pixels, the picture 64 × 32; both must be the same size");
    PictureImportRequest late = request(picture);
    late.first = ArrangementNumber{1023};
    expect_refused_and_nothing_changed(
        plan_picture_import(*state, *usage, late),
        "the picture's 2 blocks would need arrangements 1023–1024, past the last one, 1023");
}

TEST_F(PictureImportTest, SummaryCountsWhatTheImportDoesAndOneUndoTakesItBack) {
    use_first_tiles();
    // Arrangement 40 held tile 19 only; once overwritten, tile 19 is used by arrangement 1 alone.
    set_entry(kFirst, {0, 0}, 0x0800 | 19);
    BlockPicture picture = empty_picture(2);
    draw_cell(picture, 0, 0, asymmetric_tile(100 + 3), 0);  // tile 3 as it is
    draw_cell(picture, 1, 0, flipped(asymmetric_tile(100 + 4), Flip::both), 0);
    draw_cell(picture, 2, 0, asymmetric_tile(50), 0);
    draw_cell(picture, 3, 0, flipped(asymmetric_tile(50), Flip::horizontal), 0);
    draw_cell(picture, 4, 1, asymmetric_tile(51), 0);
    const UsageTally before = tally_usage(*usage, tileset(), kTileset);
    const std::vector<std::uint8_t> arrangements(tileset().arrangements.begin(), tileset().arrangements.end());

    const Result<PictureImportPlan> planned = plan(picture);
    ASSERT_TRUE(planned.has_value()) << planned.error().message;
    // 27 blank cells take the lowest blank tile, free slot 20.
    EXPECT_EQ(import_summary(*planned),
              "2 blocks; 32 cells: 29 reuse existing tiles (1 flipped), 2 new tiles, 1 repeat new tile; " +
                  std::to_string(before.free) + " free slots before, " + std::to_string(before.free - 3) +
                  " after; arrangements 40–41");
    apply_picture_import(*state, *planned);
    EXPECT_EQ(tally_usage(*usage, tileset(), kTileset).free, planned->tally.free_after);
    EXPECT_EQ(state->undo_history.size(), 1);
    EXPECT_EQ(state->undo_history.next_undo(), workspace::ActionKind::import_picture);
    EXPECT_EQ(usage->stored_arrangements(kTileset), kFirst + 2);

    workspace::undo(*state);
    EXPECT_EQ(std::vector(tileset().arrangements.begin(), tileset().arrangements.end()), arrangements);
    EXPECT_TRUE(blank(unit_pixels(tileset(), TileUnit{21})));
    EXPECT_EQ(tally_usage(*usage, tileset(), kTileset).free, before.free);
    EXPECT_EQ(usage->stored_arrangements(kTileset), kFirst + 1);
}

}  // namespace
}  // namespace tessaloon::scene
