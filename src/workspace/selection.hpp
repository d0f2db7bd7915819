#pragma once

#include <array>
#include <cstddef>

#include "workspace/colour.hpp"
#include "workspace/ids.hpp"
#include "workspace/tile_block.hpp"

namespace tessaloon::workspace {

inline constexpr int kSubpaletteCount = 6;
inline constexpr int kColoursPerSubpalette = 16;
inline constexpr int kWorkingPaletteSize = kSubpaletteCount * kColoursPerSubpalette;
// Column k of the Arrangements strip holds arrangements 4k..4k + 3; 15 of 256 columns show.
inline constexpr int kLastArrangementScroll = 241;

// What the user is looking at and editing. Only the operations that own a field change it.
struct Selection {
    TilesetNumber tileset;
    TileNumber tile;  // 0..511
    ArrangementNumber arrangement;
    int palette_entry = 0;  // position in the current tileset's palette catalogue
    int subpalette = 0;     // 0..5
    int colour = 0;         // 0..15 within the current subpalette
    int arrangement_scroll = 0;
    // The rectangle of tiles marked in the sheet (Shift+drag); it counts only while it holds
    // the current tile, see current_block.
    TileBlock marked_block{};
};

// The tiles that Copy, Cut, Paste and the flips of the sheet act on: the marked block when it
// holds the current tile, else the current tile alone.
constexpr TileBlock current_block(const Selection& selection) {
    return selection.marked_block.contains(selection.tile) ? selection.marked_block : TileBlock{selection.tile};
}

// The display form of the 96 colours of the selected palette, re-read from the ROM image
// whenever the palette selection changes or a colour is written.
struct WorkingPalette {
    std::array<DisplayColour, kWorkingPaletteSize> colours{};

    DisplayColour at(int subpalette, int colour_index) const {
        return colours[std::size_t(subpalette * kColoursPerSubpalette + colour_index)];
    }
};

}  // namespace tessaloon::workspace
