/*
 * Computes the demo pictures pixel by pixel from hashed noise and simple geometry, with no stored
 * bitmaps and no state between calls. demo_block_pixel sends a pixel to the painter of its block;
 * the painters share the noise helpers, which wrap coordinates at 32 so that noise meets at block
 * edges. Within a painter the first matching test gives the colour, so the order of the tests is
 * the drawing order, front to back. demo_block_property describes the same pictures by 8 × 8 cell,
 * so a shape that moves in a painter may need its cells changed there.
 */
#include "demo/blocks.hpp"

#include <cstdlib>

#include "demo/hash.hpp"
#include "demo/palettes.hpp"

namespace tessaloon::demo {

namespace {

// C++'s % keeps the sign of a negative operand, hence the added side: -1 gives -1 + 32 = 31.
// Painters rely on this when they look at y - 1 in row 0.
constexpr int wrap(int v) { return ((v % kDemoBlockSide) + kDemoBlockSide) % kDemoBlockSide; }

// 0..255 per pixel, the same at x and x + 32.
int speck(std::uint32_t seed, int x, int y) {
    // Keeps the hash's low byte. Callers take a remainder of it to scatter details: % 9 == 0 picks
    // about one pixel in nine.
    return int(hash(seed, std::uint32_t(wrap(x)), std::uint32_t(wrap(y))) & 0xFF);
}

// Smooth noise 0..255 over a lattice of `cell` pixels (a divisor of 32), repeating every 32.
int smooth(std::uint32_t seed, int x, int y, int cell) {
    const int cx = wrap(x) / cell;
    const int cy = wrap(y) / cell;
    const int fx = wrap(x) % cell;
    const int fy = wrap(y) % cell;
    const int cells = kDemoBlockSide / cell;
    // Lattice corners wrap at the number of cells, so the last cell blends towards the first. With
    // cell 8 there are 4 cells, and the right neighbour of column 3 is column 0.
    const auto at = [&](int i, int j) {
        return int(hash(seed ^ 0xA5A5u, std::uint32_t((cx + i) % cells), std::uint32_t((cy + j) % cells)) & 0xFF);
    };
    // Blends the corners by distance: with cell 8 and fx 2 the left corner weighs 6 and the right
    // 2. Each sum is 8 times too large, and so is the vertical blend, which the division by cell *
    // cell undoes in one rounding.
    const int top = at(0, 0) * (cell - fx) + at(1, 0) * fx;
    const int bottom = at(0, 1) * (cell - fx) + at(1, 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

// A triangle wave 0..half..0 with the given period.
int triangle(int v, int period) { return std::abs(((v % period) + period) % period - period / 2); }

int squared(int v) { return v * v; }

// Inside an ellipse centred at (cx, cy) with radii rx, ry.
bool in_ellipse(int x, int y, int cx, int cy, int rx, int ry) {
    return squared(x - cx) * squared(ry) + squared(y - cy) * squared(rx) <= squared(rx) * squared(ry);
}

// Lit from the top left: the lightest shade where dx + dy is most negative.
int lit(int ramp, int dx, int dy, int size) {
    // With size 16, d below -8 gives ramp + 3, -8..3 gives ramp + 2 and the rest ramp + 1. The
    // ramp's darkest shade is never returned, which leaves it for outlines and cracks.
    const int d = dx + dy;
    if (d < -size / 2) return ramp + 3;
    if (d < size / 4) return ramp + 2;
    return ramp + 1;
}

// A pixel looks one row up to learn whether a blade stands above it. The blade test comes first,
// so of two blades in a column the lower one is not darkened.
int grass(std::uint32_t seed, int x, int y) {
    if (speck(seed, x, y) % 9 == 0) return kGround + 3;  // a blade
    if (speck(seed, x, y - 1) % 9 == 0) return kGround;  // its shadow
    return smooth(seed, x, y, 8) + speck(seed + 1, x, y) / 4 > 150 ? kGround + 2 : kGround + 1;
}

// Gives about three in four 8 × 8 cells a plus-shaped flower. Its centre lies at 2..5 within the
// cell and its petals reach one pixel further, so it stays inside and no neighbouring cell has to
// be searched. Presence, position and colour use separate bits of the hash.
int flowers(std::uint32_t seed, int x, int y) {
    const int cx = wrap(x) / 8;
    const int cy = wrap(y) / 8;
    const std::uint32_t h = hash(seed, std::uint32_t(cx), std::uint32_t(cy) + 77);
    if (h % 4 != 0) {
        const int fx = cx * 8 + 2 + int((h >> 4) % 4);
        const int fy = cy * 8 + 2 + int((h >> 8) % 4);
        const int distance = std::abs(wrap(x) - fx) + std::abs(wrap(y) - fy);
        if (distance == 0) return kHighlight;
        if (distance == 1) return (h >> 12) % 2 == 0 ? kAccent : kSecondAccent;
    }
    return grass(seed, x, y);
}

// Each band of 8 rows carries a crest, shifted 5 pixels from the band above so that crests do not
// line up. wave < 3 holds for 5 of every 16 pixels and wave < 5 for 9, which makes the row under
// the crest wider.
int water(std::uint32_t seed, int x, int y) {
    const int sway = triangle(y, 16) / 2;
    const int wave = triangle(x + sway * 2 + (y / 8) * 5, 16);
    const int band = wrap(y) % 8;
    if (band == 0 && wave < 3) return speck(seed, x, y) % 5 == 0 ? kHighlight : kStone + 3;
    if (band == 1 && wave < 5) return kStone + 2;
    return smooth(seed, x, y, 16) > 140 ? kStone + 1 : kStone;
}

int sand(std::uint32_t seed, int x, int y) {
    if (speck(seed, x, y) % 13 == 0) return kEarth + 1;
    // Ripples follow x + 3y, so a line moves 3 pixels left with each row down. The noise adds 0..7
    // to bend it.
    if (triangle(x + y * 3 + smooth(seed, x, y, 16) / 32, 16) == 0) return kEarth + 2;
    return smooth(seed, x, y, 8) > 110 ? kEarth + 3 : kEarth + 2;
}

int path(std::uint32_t seed, int x, int y) {
    const int s = speck(seed, x, y);
    if (s % 29 == 0) return kStone + 3;
    // Puts a dark pixel directly below each light pebble, unless that pixel is a pebble itself.
    if (speck(seed, x, y - 1) % 29 == 0) return kStone;
    if (s % 7 == 0) return kEarth;
    return smooth(seed, x, y, 8) > 128 ? kEarth + 2 : kEarth + 1;
}

int snow(std::uint32_t seed, int x, int y) {
    if (speck(seed, x, y) % 37 == 0) return kHighlight;
    const int n = smooth(seed, x, y, 16);
    if (n < 70) return kGround + 1;
    return n < 150 ? kGround + 2 : kGround + 3;
}

int brick(std::uint32_t seed, int x, int y) {
    const int row = wrap(y) / 8;
    // Odd rows shift by half a brick, which staggers the joints: x 15 is mortar in row 0 but the
    // middle of a brick in row 1.
    const int bx = (wrap(x) + (row % 2) * 8) % 16;
    const int by = wrap(y) % 8;
    if (by == 7 || bx == 15) return kStone + 1;  // mortar
    if (by == 0 || bx == 0) return kEarth + 3;
    if (by == 6 || bx == 14) return kEarth;
    return speck(seed, x, y) % 11 == 0 ? kEarth + 1 : kEarth + 2;
}

int cobble(std::uint32_t seed, int x, int y) {
    // The nearest and second-nearest of one jittered point per 8 × 8 cell, wrapping at 32.
    int nearest = 1 << 20;
    // Pixels almost as close to a second point as to their nearest lie between two stones, so both
    // distances are tracked.
    int second = 1 << 20;
    int ndx = 0;
    int ndy = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int cx = wrap(x) / 8 + i;
            const int cy = wrap(y) / 8 + j;
            // Only the hash sees the wrapped cell: cell -1 takes the point of cell 3, while px and
            // py keep the unwrapped position so the distance is measured straight across the edge.
            const std::uint32_t h = hash(seed, std::uint32_t((cx + 4) % 4), std::uint32_t((cy + 4) % 4));
            const int px = cx * 8 + 1 + int(h % 6);
            const int py = cy * 8 + 1 + int((h >> 8) % 6);
            const int d = squared(wrap(x) - px) + squared(wrap(y) - py);
            if (d < nearest) {
                // The old nearest must move down before it is overwritten, or the second distance
                // would be lost.
                second = nearest;
                nearest = d;
                ndx = wrap(x) - px;
                ndy = wrap(y) - py;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // The distances are squared, so this gap is not a fixed width in pixels.
    if (second - nearest < 9) return kStone;
    return lit(kStone, ndx, ndy, 6);
}

int planks(std::uint32_t seed, int x, int y) {
    const int px = wrap(x) % 8;
    const int plank = wrap(x) / 8;
    if (px == 7) return kEarth;
    // One end joint per plank, at a row hashed from the plank's number, so neighbouring planks
    // rarely break at the same height.
    if (wrap(y) == int(hash(seed, std::uint32_t(plank), 3) % 32)) return kEarth;  // the plank's end
    if (px == 0) return kEarth + 3;
    // Dividing y by 3 makes the grain run in strokes of up to 3 pixels instead of single dots.
    if (speck(seed, plank * 8, y / 3) % 4 == 0 && px == 3 + plank % 3) return kEarth + 1;  // grain
    return kEarth + 2;
}

int shingles(std::uint32_t seed, int x, int y) {
    const int row = wrap(y) / 8;
    const int sx = (wrap(x) + (row % 2) * 4) % 8;
    const int sy = wrap(y) % 8;
    // Rounds the lower edge: the limit is 6 for sx 2..5 and 7 at the sides, so the dark gap is two
    // rows deep under the middle and one row at the sides.
    if (sy >= 6 + triangle(sx * 2 + 1, 16) / 4) return kStone;
    if (sy == 0) return kStone + 3;
    if (speck(seed, x, y) % 17 == 0) return kStone + 1;
    return sy < 4 ? kStone + 2 : kStone + 1;
}

int rock(std::uint32_t seed, int x, int y) {
    const int n = smooth(seed, x, y, 8) + smooth(seed + 9, x, y, 4) / 2;
    // The crack follows the contour where the coarse noise passes through 123..133, which gives
    // thin winding lines rather than spots.
    if (std::abs(smooth(seed + 3, x, y, 16) - 128) < 6) return kBackdrop;  // a crack
    if (n < 110) return kStone;
    if (n < 180) return kStone + 1;
    return n < 240 ? kStone + 2 : kStone + 3;
}

int checker(std::uint32_t, int x, int y) {
    const int px = wrap(x) % 16;
    const int py = wrap(y) % 16;
    // The base stays on the two middle shades, so the bevel's base + 1 and base - 1 remain within
    // kStone..kStone + 3.
    const int base = ((wrap(x) / 16 + wrap(y) / 16) % 2 == 0) ? kStone + 1 : kStone + 2;
    if (px == 0 || py == 0) return base + 1;
    if (px == 15 || py == 15) return base - 1;
    return base;
}

int carpet(std::uint32_t, int x, int y) {
    // Distance to the nearest border, 0 at the rim. The border bands return first, so the diamonds
    // below start at distance 3.
    const int edge = std::min(std::min(wrap(x), 31 - wrap(x)), std::min(wrap(y), 31 - wrap(y)));
    if (edge == 0) return kEarth;
    if (edge <= 2) return kEarth + 3;
    if (std::abs(wrap(x) % 8 - 4) + std::abs(wrap(y) % 8 - 4) == 3) return kSecondAccent;
    return edge == 3 ? kEarth + 1 : kAccent;
}

int lava(std::uint32_t seed, int x, int y) {
    // Shifting x by 0..4 according to the row makes the flow waver.
    const int n = smooth(seed, x + triangle(y, 16) / 2, y, 8) + smooth(seed + 5, x, y, 4) / 3;
    if (n < 90) return kEarth;  // a crust
    if (n < 150) return kAccent;
    return n < 230 ? kSecondAccent : kHighlight;
}

int crystal(std::uint32_t seed, int x, int y) {
    const int cx = wrap(x) / 16;
    const int cy = wrap(y) / 16;
    const std::uint32_t h = hash(seed, std::uint32_t(cx), std::uint32_t(cy) + 5);
    const int dx = wrap(x) - (cx * 16 + 6 + int(h % 4));
    const int dy = wrap(y) - (cy * 16 + 8);
    // A diamond reaching 7 pixels up and down and 3 to each side. With the centre at 6..9 across
    // and 8 down it fits its 16 × 16 cell, so testing one cell is enough.
    if (std::abs(dx) * 2 + std::abs(dy) < 8) {
        if (dy == -7 || (dx == -1 && dy < 0)) return kHighlight;
        return dx < 0 ? kStone + 3 : kStone + 2;
    }
    if (rock(seed, x, y) == kStone + 3) return kStone + 1;
    return speck(seed, x, y) % 5 == 0 ? kStone : kBackdrop;
}

int tree(std::uint32_t seed, int x, int y) {
    const bool canopy =
        in_ellipse(x, y, 16, 12, 13, 11) || in_ellipse(x, y, 9, 15, 7, 6) || in_ellipse(x, y, 23, 15, 7, 6);
    if (canopy) {
        // The rim is what lies outside all three ellipses shrunk by one pixel. Testing them
        // together avoids outlines where they overlap inside the canopy.
        const bool rim =
            !(in_ellipse(x, y, 16, 12, 12, 10) || in_ellipse(x, y, 9, 15, 6, 5) || in_ellipse(x, y, 23, 15, 6, 5));
        if (rim) return kGround;
        if (speck(seed, x, y) % 6 == 0) return kGround + 1;  // leaves in shade
        return lit(kGround, x - 16, y - 12, 16);
    }
    if (x >= 13 && x <= 18 && y >= 22) return x == 13 ? kEarth + 2 : (x >= 17 ? kEarth : kEarth + 1);
    if (in_ellipse(x, y, 16, 29, 12, 3)) return kGround;  // its shadow
    return grass(seed, x, y);
}

int pine(std::uint32_t seed, int x, int y) {
    // The lowest tier is tested first and so hangs in front of the ones above: tier 2 covers rows
    // 15..26, tier 1 rows 8..19.
    for (int tier = 2; tier >= 0; --tier) {
        const int apex = 1 + tier * 7;
        const int depth = y - apex;
        // Both sides are scaled by 4 to stay in integers. At depth 11, tier 0 reaches 8 pixels
        // from the middle and tier 2 reaches 10.
        if (depth >= 0 && depth < 12 && std::abs(x - 16) * 4 <= depth * 3 + tier * 4) {
            if (depth == 11 || std::abs(x - 16) * 4 >= depth * 3 + tier * 4 - 2) return kGround;
            return x < 16 ? kGround + 2 + (speck(seed, x, y) % 5 == 0 ? 1 : 0) : kGround + 1;
        }
    }
    if (x >= 14 && x <= 17 && y >= 26) return x == 14 ? kEarth + 2 : kEarth;
    if (in_ellipse(x, y, 16, 30, 10, 2)) return kGround;
    return grass(seed, x, y);
}

int house(std::uint32_t seed, int x, int y) {
    if (y <= 13) {
        if (y == 13) return kBackdrop;  // the eaves' shadow
        if (y <= 1) return y == 0 ? kStone : kStone + 3;
        return shingles(seed, x, y + 2);
    }
    const bool door = x >= 12 && x <= 19 && y >= 20;
    if (door) {
        if (x == 12 || x == 19 || y == 20) return kEarth + 1;
        if (x == 17 && y == 26) return kSecondAccent;
        return kEarth;
    }
    // Left edges 3 and 23 give windows at 3..8 and 23..28, mirrored about the middle of the
    // picture.
    for (const int left : {3, 23}) {
        if (x >= left && x <= left + 5 && y >= 16 && y <= 21) {
            if (x == left || x == left + 5 || y == 16 || y == 21 || x == left + 3) return kEarth;
            return x - left + y - 16 < 5 ? kHighlight : kStone + 3;
        }
    }
    // Must precede the board test, which row 31 would also meet (31 % 4 == 3) with a lighter
    // shade.
    if (y == 31) return kEarth;
    if (wrap(y) % 4 == 3) return kEarth + 1;  // wall boards
    return x % 11 == 0 ? kEarth + 1 : kEarth + 2;
}

int boulder(std::uint32_t seed, int x, int y) {
    if (in_ellipse(x, y, 16, 17, 12, 10)) {
        if (!in_ellipse(x, y, 16, 17, 11, 9)) return kStone;
        // The crack leans left going down: x is 20 at y 14 and 18 at y 18.
        if (std::abs(x - 20 + (y - 14) / 2) == 0 && y > 12 && y < 20) return kStone;  // a crack
        return lit(kStone, x - 16, y - 17, 14);
    }
    if (in_ellipse(x, y, 17, 27, 13, 3)) return kGround;
    return grass(seed, x, y);
}

int shelf(std::uint32_t seed, int x, int y) {
    const int level = wrap(y) % 11;
    if (level >= 9) return level == 9 ? kEarth + 3 : kEarth;  // a board
    if (x <= 1 || x >= 30) return kEarth + 1;                 // the sides
    const int slot = (wrap(x) - 2) / 4;
    const std::uint32_t h = hash(seed, std::uint32_t(slot), std::uint32_t(wrap(y) / 11));
    const int height = 3 + int(h % 5);
    const int sx = (wrap(x) - 2) % 4;
    // An item fills the levels from 9 - height up to 8, standing on the board: h % 5 == 2 gives
    // height 5, levels 4..8. A remainder of 0 leaves the slot empty, and the fourth column
    // separates neighbours.
    if (h % 5 == 0 || level < 9 - height || sx == 3) return kEarth;  // the back of the shelf
    const int goods[] = {kAccent, kSecondAccent, kStone + 2, kGround + 2, kStone + 3};
    return sx == 0 ? kHighlight : goods[(h >> 8) % 5];
}

int fence(std::uint32_t seed, int x, int y) {
    const int px = wrap(x) % 16;
    const bool post = px >= 6 && px <= 9 && y >= 7 && y <= 27;
    const bool rail = (y >= 11 && y <= 13) || (y >= 19 && y <= 21);
    // Posts are tested before rails and so stand in front of them.
    if (post) return px == 6 ? kEarth + 3 : (px == 9 ? kEarth : kEarth + 2);
    if (rail) return (y == 13 || y == 21) ? kEarth : kEarth + 2;
    if (y == 14 || y == 22 || (px == 10 && y >= 7 && y <= 28)) return kGround;  // shadows
    return grass(seed, x, y);
}

}  // namespace

// The switch has no default, so a compiler can warn when a new block lacks a painter. The return
// after it covers values that name no block, which the char-based enum can hold.
int demo_block_pixel(DemoBlock block, std::uint32_t seed, int x, int y) {
    switch (block) {
    case DemoBlock::grass: return grass(seed, x, y);
    case DemoBlock::flowers: return flowers(seed, x, y);
    case DemoBlock::water: return water(seed, x, y);
    case DemoBlock::sand: return sand(seed, x, y);
    case DemoBlock::path: return path(seed, x, y);
    case DemoBlock::snow: return snow(seed, x, y);
    case DemoBlock::brick: return brick(seed, x, y);
    case DemoBlock::cobble: return cobble(seed, x, y);
    case DemoBlock::planks: return planks(seed, x, y);
    case DemoBlock::shingles: return shingles(seed, x, y);
    case DemoBlock::rock: return rock(seed, x, y);
    case DemoBlock::checker: return checker(seed, x, y);
    case DemoBlock::carpet: return carpet(seed, x, y);
    case DemoBlock::lava: return lava(seed, x, y);
    case DemoBlock::crystal: return crystal(seed, x, y);
    case DemoBlock::tree: return tree(seed, x, y);
    case DemoBlock::pine: return pine(seed, x, y);
    case DemoBlock::house: return house(seed, x, y);
    case DemoBlock::boulder: return boulder(seed, x, y);
    case DemoBlock::shelf: return shelf(seed, x, y);
    case DemoBlock::fence: return fence(seed, x, y);
    }
    return kBackdrop;
}

// Cells are 8 pixels wide, so columns 1 and 2 are pixels 8..23. They contain the tree trunk at
// 13..18 and the house door at 12..19, which is why the bottom row treats the middle apart.
std::uint8_t demo_block_property(DemoBlock block, int row, int column) {
    constexpr std::uint8_t kOpen = 0x00, kWater = 0x04, kLava = 0x08, kDoor = 0x10, kOver = 0x40, kSolid = 0x80;
    const bool middle = column == 1 || column == 2;
    switch (block) {
    case DemoBlock::water: return kWater;
    case DemoBlock::lava: return kLava;
    case DemoBlock::brick:
    case DemoBlock::shingles:
    case DemoBlock::rock:
    case DemoBlock::crystal:
    case DemoBlock::shelf: return kSolid;
    case DemoBlock::tree:
    case DemoBlock::pine: return row < 3 ? kOver : (middle ? kSolid : kOpen);
    case DemoBlock::house: return row == 3 && middle ? kDoor : kSolid;
    case DemoBlock::boulder: return (row == 1 || row == 2) ? kSolid : kOpen;
    case DemoBlock::fence: return row == 0 ? kOpen : kSolid;
    default: return kOpen;
    }
}

// Being solid does not make a block an object: brick, shingles, rock and crystal are ground
// pictures and return false.
bool is_demo_object(DemoBlock block) {
    switch (block) {
    case DemoBlock::tree:
    case DemoBlock::pine:
    case DemoBlock::house:
    case DemoBlock::boulder:
    case DemoBlock::shelf:
    case DemoBlock::fence: return true;
    default: return false;
    }
}

}  // namespace tessaloon::demo
