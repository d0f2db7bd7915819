/*
 * Turns a theme of six colours into a full palette of six subpalettes. The season is applied to
 * the theme first, then each subpalette's change of light or material, and last the ground, earth
 * and stone colours are spread into four shades each. Colours remain plain integers on the way and
 * may pass 255; to_game_colour brings them into range as they are stored.
 */
#include "demo/palettes.hpp"

#include <algorithm>

namespace tessaloon::demo {

using workspace::Bgr555;
using workspace::kColoursPerSubpalette;
using workspace::kSubpaletteCount;
using workspace::to_bgr555;

namespace {

// Multiplies each component by its own factor and drops the fraction. The result is not limited to
// 255.
Rgb scaled(Rgb c, double red, double green, double blue) {
    return {int(c.red * red), int(c.green * green), int(c.blue * blue)};
}

// Moves a towards b: a share of 0 gives a, 1 gives b, and 0.25 between 100 and 200 gives 125.
Rgb mixed(Rgb a, Rgb b, double share_of_b) {
    const auto mix = [share_of_b](int x, int y) { return int(x + (y - x) * share_of_b); };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

// Clamping has to come before the shift, or a bright shade would overflow its five bits. The
// lightest shade of red 220 is 268 + 24 = 292, which is cut to 255 and stored as 31.
Bgr555 to_game_colour(Rgb c) {
    const auto five_bits = [](int component) { return std::clamp(component, 0, 255) >> 3; };
    return to_bgr555({five_bits(c.red), five_bits(c.green), five_bits(c.blue)});
}

// Four shades around the middle one, darkest first: shadows lean towards blue, lights towards
// yellow, as painted scenery does.
std::array<Rgb, 4> ramp(Rgb middle) {
    // The added constants keep the shades apart even for a very dark middle colour, which factors
    // alone would leave near black.
    return {Rgb{int(middle.red * 0.42), int(middle.green * 0.45), int(middle.blue * 0.58) + 12},
            scaled(middle, 0.72, 0.74, 0.80), middle,
            Rgb{int(middle.red * 1.22) + 24, int(middle.green * 1.2) + 22, int(middle.blue * 1.05) + 10}};
}

// Subpalette s of a theme: see demo_palette.
DemoTheme subpalette_variant(const DemoTheme& theme, int s) {
    DemoTheme v = theme;
    switch (s) {
    case 0: break;
    case 1:  // dry ground
        v.ground = mixed(theme.ground, theme.earth, 0.55);
        break;
    case 2:  // warm stone: red roofs and clay
        v.stone = mixed(theme.stone, Rgb{178, 74, 58}, 0.7);
        break;
    case 3:  // cool stone: slate and deep water
        v.stone = mixed(theme.stone, Rgb{70, 104, 168}, 0.6);
        // Both accents are read from theme, not from v, so the exchange needs no temporary.
        v.accent = theme.second_accent;
        v.second_accent = theme.accent;
        break;
    case 4:  // dusk
        for (Rgb* c : {&v.backdrop, &v.ground, &v.earth, &v.stone, &v.accent, &v.second_accent})
            *c = scaled(*c, 0.95, 0.72, 0.66);
        break;
    default:  // night
        for (Rgb* c : {&v.backdrop, &v.ground, &v.earth, &v.stone, &v.accent, &v.second_accent})
            *c = mixed(scaled(*c, 0.4, 0.45, 0.6), Rgb{20, 30, 90}, 0.25);
        break;
    }
    return v;
}

// The share grows with the season: season 2 moves the ground halfway to a dry yellow, so red 88
// becomes 142. Seasons up to 4 keep the shares within 0..1. Stone and accents keep the theme's
// colours, and the backdrop darkens once, by the same amount for each later season.
DemoTheme seasoned(const DemoTheme& theme, int season) {
    if (season == 0) return theme;
    DemoTheme v = theme;
    v.ground = mixed(theme.ground, Rgb{196, 150, 64}, 0.25 * season);
    v.earth = mixed(theme.earth, Rgb{120, 70, 40}, 0.2 * season);
    v.backdrop = scaled(theme.backdrop, 0.8, 0.8, 0.9);
    return v;
}

}  // namespace

DemoPalette demo_palette(const DemoTheme& theme, int season) {
    DemoPalette palette{};
    const DemoTheme base = seasoned(theme, season);
    for (int s = 0; s < kSubpaletteCount; ++s) {
        const DemoTheme v = subpalette_variant(base, s);
        // Colour `colour` of subpalette s, so the lines below can use the layout's names as they
        // are.
        const auto at = [&palette, s](int colour) -> Bgr555& {
            return palette[std::size_t(s * kColoursPerSubpalette + colour)];
        };
        at(kBackdrop) = to_game_colour(v.backdrop);
        const std::array ramps = {std::pair{kGround, v.ground}, std::pair{kEarth, v.earth}, std::pair{kStone, v.stone}};
        for (const auto& [first, middle] : ramps) {
            const std::array<Rgb, 4> shades = ramp(middle);
            for (int k = 0; k < 4; ++k) at(first + k) = to_game_colour(shades[std::size_t(k)]);
        }
        at(kAccent) = to_game_colour(v.accent);
        at(kSecondAccent) = to_game_colour(v.second_accent);
        // Full strength except at night, when the highlight is halfway to the night's own
        // backdrop.
        at(kHighlight) = to_game_colour(mixed(Rgb{248, 248, 232}, v.backdrop, s == 5 ? 0.5 : 0.0));
    }
    return palette;
}

}  // namespace tessaloon::demo
