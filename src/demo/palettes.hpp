#pragma once

#include <array>
#include <cstdint>

#include "workspace/colour.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::demo {

// The demo image's palettes. Every subpalette of every palette keeps one layout, so that each
// drawn tile looks right in each of them:
//   0 backdrop, 1..4 ground (dark to light), 5..8 earth and wood, 9..12 stone and water,
//   13 and 14 accents (blossoms, embers, goods), 15 highlight.
enum DemoColour : int {
    kBackdrop = 0,
    kGround = 1,  // + 0..3
    kEarth = 5,   // + 0..3
    kStone = 9,   // + 0..3
    kAccent = 13,
    kSecondAccent = 14,
    kHighlight = 15,
};

// 8-bit red, green and blue, before they are cut to the game's five bits.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// What sets one tileset's colours apart: the middle shade of each ramp and the accents.
struct DemoTheme {
    Rgb backdrop;
    Rgb ground;
    Rgb earth;
    Rgb stone;
    Rgb accent;
    Rgb second_accent;
};

using DemoPalette = std::array<workspace::Bgr555, workspace::kWorkingPaletteSize>;

// One palette of the theme: `season` 0 is the theme itself, higher seasons shift it (drier,
// then later in the day). Its six subpalettes are the theme in daylight, dry, with warm stone,
// with cool stone, at dusk and at night.
DemoPalette demo_palette(const DemoTheme& theme, int season);

}  // namespace tessaloon::demo
