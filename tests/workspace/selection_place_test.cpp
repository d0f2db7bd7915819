/*
 * Checks how select_place treats a stored place that the open image has only in part: a palette
 * entry or subpalette out of range becomes 0 by itself, while a tileset out of range leaves the
 * whole earlier selection as it was. Each row starts from kStartingPlace and is then repeated
 * through the single selection calls to check the working palette.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "open_save_fixture.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/selection_place.hpp"

namespace tessaloon::workspace {
namespace {

struct PlaceCase {
    std::string name;
    SelectionPlace stored;
    SelectionPlace selected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

// No field is zero, so a request that is ignored can be told from one that resets the selection.
constexpr SelectionPlace kStartingPlace{TilesetNumber{3}, 1, 4};

class SelectPlaceTest : public OpenSaveTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SelectPlaceTest, SelectsWhatTheImageHasOfThePlace) {
    open_sound_rom();
    // The rows depend on these counts: tileset 7 must have entry 2 but not entry 60, and tileset 3
    // must have entry 1.
    ASSERT_GT(tileset(7).catalogue.count, 2);
    ASSERT_LT(tileset(7).catalogue.count, 60);
    ASSERT_GT(tileset(3).catalogue.count, 1);
    select_place(*state, kStartingPlace);
    ASSERT_EQ(selection_place(state->selection), kStartingPlace);
    const PlaceCase& c = GetParam();
    select_place(*state, c.stored);

    EXPECT_EQ(selection_place(state->selection), c.selected);
    // Copied first, because the calls below reload the palette. The tileset must be selected
    // before the entry, since selecting a tileset sets the entry back to 0.
    const WorkingPalette shown = state->working_palette;
    select_tileset(*state, c.selected.tileset);
    select_palette_entry(*state, c.selected.palette_entry);
    select_subpalette(*state, c.selected.subpalette);
    EXPECT_EQ(shown.colours, state->working_palette.colours) << "the working palette is not the place's";
}

INSTANTIATE_TEST_SUITE_P(
    Places, SelectPlaceTest,
    ::testing::Values(PlaceCase{"a_place_the_image_has", {TilesetNumber{7}, 2, 5}, {TilesetNumber{7}, 2, 5}},
                      PlaceCase{
                          "a_palette_entry_past_the_catalogue", {TilesetNumber{7}, 60, 2}, {TilesetNumber{7}, 0, 2}},
                      PlaceCase{"a_negative_palette_entry", {TilesetNumber{7}, -1, 2}, {TilesetNumber{7}, 0, 2}},
                      PlaceCase{"a_subpalette_out_of_range", {TilesetNumber{7}, 2, 6}, {TilesetNumber{7}, 2, 0}},
                      PlaceCase{"a_tileset_past_the_game", {TilesetNumber{20}, 2, 5}, kStartingPlace},
                      PlaceCase{"a_negative_tileset", {TilesetNumber{-1}, 2, 5}, kStartingPlace}),
    [](const ::testing::TestParamInfo<PlaceCase>& row) { return row.param.name; });

}  // namespace
}  // namespace tessaloon::workspace
