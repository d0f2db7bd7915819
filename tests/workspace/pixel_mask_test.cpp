/*
 * Checks the functions that turn a line, a rectangle or a fill into the set of pixels it covers in
 * one tile. Each is run on small cases written out by hand, and the line is also held against a
 * definition worked out here for all pairs of pixels. Masks are turned into text pictures for
 * comparing or reporting, so a failure shows the shape. Positions give the row first, then the
 * column, both from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "workspace/clipboard.hpp"
#include "workspace/pixel_mask.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::workspace {
namespace {

PixelMask mask_of(const std::vector<CellPosition>& pixels) {
    PixelMask mask;
    for (const CellPosition pixel : pixels) mask.add(pixel);
    return mask;
}

// Each tile row becomes one line of text ended by a newline. Two pictures are therefore equal
// exactly when the masks hold the same pixels of the tile.
std::string drawn(PixelMask mask) {
    std::string picture;
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) picture += mask.contains({row, column}) ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

struct LineCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    std::string name;
    CellPosition from;
    CellPosition to;
    // The order is free, because the list is made into a mask before comparing: along_a_row runs
    // from column 6 to 2 but lists its pixels from 2 to 6.
    std::vector<CellPosition> pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const LineCase& test, std::ostream* out) { *out << test.name; }

class LineRule : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRule, PaintsOnePixelPerStepNearestTheStraightLine) {
    const LineCase& c = GetParam();
    // For east_by_south, from (4,4) to (5,7), the straight line is at row 4.33 in column 5 and at
    // row 4.67 in column 6. The nearest pixels are (4,5) and (5,6), as the case lists them.
    EXPECT_EQ(drawn(line_pixels(c.from, c.to)), drawn(mask_of(c.pixels)));
}

// From the middle of the tile, one line into each octant, each three steps along its longer
// axis and one along the shorter, where no pixel lies halfway between two.
INSTANTIATE_TEST_SUITE_P(
    EveryOctant, LineRule,
    ::testing::Values(
        LineCase{"east_by_south", {4, 4}, {5, 7}, {{4, 4}, {4, 5}, {5, 6}, {5, 7}}},
        LineCase{"east_by_north", {4, 4}, {3, 7}, {{4, 4}, {4, 5}, {3, 6}, {3, 7}}},
        LineCase{"west_by_south", {4, 4}, {5, 1}, {{4, 4}, {4, 3}, {5, 2}, {5, 1}}},
        LineCase{"west_by_north", {4, 4}, {3, 1}, {{4, 4}, {4, 3}, {3, 2}, {3, 1}}},
        LineCase{"south_by_east", {4, 4}, {7, 5}, {{4, 4}, {5, 4}, {6, 5}, {7, 5}}},
        LineCase{"south_by_west", {4, 4}, {7, 3}, {{4, 4}, {5, 4}, {6, 3}, {7, 3}}},
        LineCase{"north_by_east", {4, 4}, {1, 5}, {{4, 4}, {3, 4}, {2, 5}, {1, 5}}},
        LineCase{"north_by_west", {4, 4}, {1, 3}, {{4, 4}, {3, 4}, {2, 3}, {1, 3}}},
        LineCase{"single_point", {2, 6}, {2, 6}, {{2, 6}}},
        LineCase{"corner_to_corner", {7, 0}, {0, 7}, {{7, 0}, {6, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}, {0, 7}}},
        LineCase{"along_a_row", {3, 6}, {3, 2}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}}},
        LineCase{"down_a_column", {0, 1}, {2, 1}, {{0, 1}, {1, 1}, {2, 1}}}),
    [](const auto& test) { return test.param.name; });

// The plain definition, for every pair of pixels of a tile: one pixel for each place along the
// longer axis, at most half a pixel off the straight line, both ends included, nothing else.
TEST(LineRuleForEveryPair, MatchesThePlainDefinition) {
    // Both loops count pixels row by row: with eight to a side, 13 is row 1, column 5. That gives
    // 64 * 64 = 4096 pairs, with each line drawn in both directions and single points included.
    for (int from = 0; from < kTileSide * kTileSide; ++from) {
        for (int to = 0; to < kTileSide * kTileSide; ++to) {
            const CellPosition a{from / kTileSide, from % kTileSide};
            const CellPosition b{to / kTileSide, to % kTileSide};
            const PixelMask line = line_pixels(a, b);
            const int rows = std::abs(b.row - a.row);
            const int columns = std::abs(b.column - a.column);
            // The longer axis is the one with a pixel at each place. On an exact diagonal both are
            // equally long and either would do.
            const bool by_columns = columns >= rows;
            // Both ends count: from (4,4) to (5,7) the longer distance is 3, so the line has 4
            // pixels. ASSERT ends the test at the first wrong pair instead of repeating the
            // failure for the others.
            ASSERT_EQ(line.count(), std::max(rows, columns) + 1) << drawn(line);
            ASSERT_TRUE(line.contains(a) && line.contains(b)) << drawn(line);
            for (int row = 0; row < kTileSide; ++row) {
                for (int column = 0; column < kTileSide; ++column) {
                    if (!line.contains({row, column})) continue;
                    // Kept as double, so that the division below does not drop the fraction.
                    const double along = by_columns ? column - a.column : row - a.row;
                    const double steps = by_columns ? b.column - a.column : b.row - a.row;
                    // steps is zero only when both ends are the same pixel, because the longer
                    // axis was chosen. The line then has no direction, and 0 / 0 would give a
                    // value that fails the comparison below.
                    const double ideal = steps == 0 ? (by_columns ? a.row : a.column)
                                                    : (by_columns ? a.row + (b.row - a.row) * along / steps
                                                                  : a.column + (b.column - a.column) * along / steps);
                    const double across = by_columns ? row : column;
                    // Exactly half a pixel is allowed, so ties may go either way: from (0,0) to
                    // (1,2) the line is at row 0.5 in column 1, and both row 0 and row 1 pass.
                    ASSERT_LE(std::abs(across - ideal), 0.5) << drawn(line);
                }
            }
        }
    }
}

struct RectangleCase {
    std::string name;
    CellPosition a;
    CellPosition b;
    RectangleFill fill;
    int pixels;
};

void PrintTo(const RectangleCase& test, std::ostream* out) { *out << test.name; }

class Rectangles : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(Rectangles, HoldTheBorderOrTheWholeBetweenTheCornersInAnyOrder) {
    const RectangleCase& c = GetParam();
    const PixelMask rectangle = rectangle_pixels(c.a, c.b, c.fill);
    EXPECT_EQ(rectangle, rectangle_pixels(c.b, c.a, c.fill));
    // The other two corners of the same rectangle: for (1,1) and (3,4) these are (1,4) and (3,1).
    // With the swap above, this covers the different ways of dragging it out.
    EXPECT_EQ(rectangle, rectangle_pixels({c.a.row, c.b.column}, {c.b.row, c.a.column}, c.fill));
    EXPECT_EQ(rectangle.count(), c.pixels) << drawn(rectangle);
    const int top = std::min(c.a.row, c.b.row), bottom = std::max(c.a.row, c.b.row);
    const int left = std::min(c.a.column, c.b.column), right = std::max(c.a.column, c.b.column);
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            const bool inside = row >= top && row <= bottom && column >= left && column <= right;
            // True along the whole tile row or column, also beyond the rectangle: with top at 1
            // and right at 4, pixel (1,7) is on the border but not inside. The check below
            // therefore needs both.
            const bool border = row == top || row == bottom || column == left || column == right;
            EXPECT_EQ(rectangle.contains({row, column}), inside && (border || c.fill == RectangleFill::filled))
                << row << "," << column << "\n"
                << drawn(rectangle);
        }
    }
}

// An outline counts each corner once: 3 by 4 gives 2 * (3 + 4) - 4 = 10 pixels and the whole tile
// 4 * 8 - 4 = 28. In a single row or a single pixel the opposite sides fall together, which leaves
// 5 and 1.
INSTANTIATE_TEST_SUITE_P(
    Corners, Rectangles,
    ::testing::Values(RectangleCase{"outline_3_by_4", {1, 1}, {3, 4}, RectangleFill::outline, 10},
                      RectangleCase{"filled_3_by_4", {1, 1}, {3, 4}, RectangleFill::filled, 12},
                      RectangleCase{"outline_of_the_whole_tile", {7, 7}, {0, 0}, RectangleFill::outline, 28},
                      RectangleCase{"filled_whole_tile", {0, 7}, {7, 0}, RectangleFill::filled, 64},
                      RectangleCase{"outline_one_row", {5, 2}, {5, 6}, RectangleFill::outline, 5},
                      RectangleCase{"outline_one_pixel", {6, 6}, {6, 6}, RectangleFill::outline, 1},
                      RectangleCase{"filled_one_pixel", {0, 3}, {0, 3}, RectangleFill::filled, 1}),
    [](const auto& test) { return test.param.name; });

// A tile drawn from eight rows of digits, one colour index per pixel.
TileCopy tile_of(const std::vector<std::string>& rows) {
    TileCopy tile{};
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            // Nothing checks the bounds, so a case must give at least eight rows of at least eight
            // characters.
            const char digit = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // Digits come before letters in ASCII, so anything above '9' is read as a lower-case
            // hex letter: 'f' gives 15.
            write_pixel(tile, {row, column}, digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
    }
    return tile;
}

struct FillCase {
    std::string name;
    std::vector<std::string> tile;
    CellPosition start;
    std::vector<std::string> filled;  // '#' for the pixels the fill reaches
};

void PrintTo(const FillCase& test, std::ostream* out) { *out << test.name; }

class FillArea : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillArea, ReachesThePixelsOfTheStartsColourThroughSidesOnly) {
    const FillCase& c = GetParam();
    // Built in the format of drawn, with a newline after each row, so that the two strings can be
    // compared directly.
    std::string expected;
    for (const std::string& row : c.filled) expected += row + "\n";
    EXPECT_EQ(drawn(fill_pixels(tile_of(c.tile), c.start)), expected);
}

// Several cases hold more pixels of the start's colour than the fill may reach. Below the diagonal
// and outside the ring there are zeros too, but they touch the filled area at corners at most. The
// winding path is the opposite: one long corridor that turns at alternate ends and must be
// followed to the last row.
INSTANTIATE_TEST_SUITE_P(
    Tiles, FillArea,
    ::testing::Values(
        FillCase{"tile_of_one_colour",
                 {"33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "33333333"},
                 {4, 4},
                 {"########", "########", "########", "########", "########", "########", "########", "########"}},
        FillCase{"stops_at_a_wall_of_another_colour",
                 {"00050000", "00050000", "00050000", "00050000", "00050000", "00050000", "00050000", "00050000"},
                 {7, 0},
                 {"###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "###.....", "###....."}},
        FillCase{"does_not_cross_a_diagonal_gap",
                 {"10000000", "01000000", "00100000", "00010000", "00001000", "00000100", "00000010", "00000001"},
                 {0, 7},
                 {".#######", "..######", "...#####", "....####", ".....###", "......##", ".......#", "........"}},
        FillCase{"one_pixel_of_a_checkerboard",
                 {"0f0f0f0f", "f0f0f0f0", "0f0f0f0f", "f0f0f0f0", "0f0f0f0f", "f0f0f0f0", "0f0f0f0f", "f0f0f0f0"},
                 {2, 2},
                 {"........", "........", "..#.....", "........", "........", "........", "........", "........"}},
        FillCase{"inside_a_ring",
                 {"00000000", "02222220", "02111120", "02100120", "02111120", "02222220", "00000000", "00000000"},
                 {3, 3},
                 {"........", "........", "........", "...##...", "........", "........", "........", "........"}},
        FillCase{"a_winding_path",
                 {"00000000", "77777770", "00000000", "07777777", "00000000", "77777770", "00000000", "07777777"},
                 {0, 0},
                 {"########", ".......#", "########", "#.......", "########", ".......#", "########", "#......."}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessaloon::workspace
