#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/tile.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::views {

// A fresh editor state with a working palette in which every one of the 96 entries differs,
// so a pixel's colour tells which subpalette and colour index drew it.
class ViewTest : public ::testing::Test {
protected:
    static constexpr workspace::TilesetNumber kShownTileset{3};

    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();

    void SetUp() override {
        state->selection.tileset = kShownTileset;
        for (int s = 0; s < workspace::kSubpaletteCount; ++s) {
            for (int i = 0; i < workspace::kColoursPerSubpalette; ++i) {
                state->working_palette.colours[std::size_t(s * workspace::kColoursPerSubpalette + i)] =
                    distinct_colour(s, i);
            }
        }
    }

    static workspace::DisplayColour distinct_colour(int subpalette, int colour_index) {
        return workspace::DisplayColour{0x00100000u * std::uint32_t(subpalette + 1) +
                                        0x00000100u * std::uint32_t(colour_index + 1) + 0x07u};
    }
    static std::uint32_t colour(int subpalette, int colour_index) {
        return distinct_colour(subpalette, colour_index).value;
    }

    workspace::Tileset& tileset() { return state->workspace.tileset(state->selection.tileset); }

    void fill_tile(workspace::TileNumber n, int colour_index) {
        for (int r = 0; r < workspace::kTileSide; ++r) {
            for (int c = 0; c < workspace::kTileSide; ++c) {
                workspace::write_pixel(tileset().tile(n), {r, c}, colour_index);
            }
        }
    }

    // A pattern that tells every column of a row apart and every row from its mirror row.
    static int pattern_index(int row, int column) { return 8 * (row % 2) + column; }
    void paint_pattern(workspace::TileNumber n) {
        for (int r = 0; r < workspace::kTileSide; ++r) {
            for (int c = 0; c < workspace::kTileSide; ++c) {
                workspace::write_pixel(tileset().tile(n), {r, c}, pattern_index(r, c));
            }
        }
    }
};

}  // namespace tessaloon::views
