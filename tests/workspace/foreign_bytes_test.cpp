/*
 * Checks which bytes of an opened image's relocation area count as foreign, that is, neither part
 * of a stream the image's own tables reach nor filler that may be overwritten. The tests open a
 * synthetic image, change tilesets or raw image bytes, and mostly save and reopen, so that
 * own_streams works from what a save really wrote. find_foreign_bytes then gets the image, those
 * streams and an end offset. The last test turns its result into the text shown to the user.
 */
#include "workspace/foreign_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "rom/game_tables.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::build_synthetic_rom;
using tessaloon::testing::ImageSize;

// The offset ends in 00, so adding 0xFF gives the last byte of a 256-byte page and adding 0x10 a
// byte inside one; the byte cases below depend on this.
constexpr rom::FileOffset kPageInTheArea{0x3B0000};

class ForeignBytesTest : public OpenSaveTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on with an image that did not load.
    void open(const tessaloon::testing::SyntheticRomOptions& options) {
        ASSERT_EQ(open_rom_image(*state, write_rom(build_synthetic_rom(options), "cave.smc")).outcome,
                  OpenOutcome::loaded);
    }

    ForeignBytes foreign_in_whole_area() const {
        return find_foreign_bytes(state->image, own_streams(state->image), rom::kRelocationAreaEnd);
    }

    // Saves and opens the saved file again, as the next session would find it.
    void save_and_reopen() {
        ASSERT_EQ(save_rom_image(*state, folder / "cave.smc").outcome, SaveOutcome::saved);
        ASSERT_EQ(open_rom_image(*state, folder / "cave.smc").outcome, OpenOutcome::loaded);
    }

    // XOR with a nonzero value is sure to change the byte, but a second call on the same tileset
    // would put the old value back. The flag is set by hand because the array is written directly.
    void flag_graphics(int t) {
        tileset(t).graphics[0] ^= 0x5A;
        tileset(t).graphics_modified = true;
    }

    // Writes to the image in memory only and checks no bounds, so from.value + length must stay
    // within the image.
    void fill_in_image(rom::FileOffset from, std::uint32_t length, std::uint8_t byte) {
        std::fill_n(state->image.bytes().begin() + from.value, length, byte);
    }
};

TEST_F(ForeignBytesTest, a_fresh_expanded_image_holds_none) {
    open({.size = ImageSize::three_megabytes});
    EXPECT_EQ(own_streams(state->image).count, 0);
    EXPECT_FALSE(foreign_in_whole_area().found());
}

TEST_F(ForeignBytesTest, the_streams_of_an_earlier_save_are_the_images_own) {
    open({.relocated_tileset = 6});
    const OwnStreams own = own_streams(state->image);
    ASSERT_EQ(own.count, 2);
    EXPECT_EQ(own.extents[0].start, rom::kRelocationAreaStart);
    // The second stream starts exactly at end() of the first, so end() is one past the last byte
    // and the streams are packed without a gap.
    EXPECT_EQ(own.extents[1].start, own.extents[0].end());
    EXPECT_FALSE(foreign_in_whole_area().found());
}

TEST_F(ForeignBytesTest, after_a_save_there_are_none) {
    open({.size = ImageSize::three_megabytes});
    for (const int t : {0, 7, 19}) flag_graphics(t);
    tileset(7).arrangements_modified = true;
    save_and_reopen();
    // Three graphics streams, for tilesets 0, 7 and 19, and one arrangement stream for tileset 7
    // make four.
    EXPECT_EQ(own_streams(state->image).count, 4);
    EXPECT_FALSE(foreign_in_whole_area().found());
}

TEST_F(ForeignBytesTest, a_smaller_save_leaves_no_leftovers_that_look_foreign) {
    open({.size = ImageSize::three_megabytes});
    for (const int t : {0, 1, 2, 3}) flag_graphics(t);
    save_and_reopen();
    // Taken before the second save, because reopening replaces the image it is measured from.
    const rom::FileOffset larger_end = own_streams(state->image).furthest_end;
    // Blank graphics compress to a few bytes, so the next save ends far before the last one did.
    for (const int t : {0, 1, 2, 3}) std::ranges::fill(tileset(t).graphics, 0);
    save_and_reopen();
    ASSERT_LT(own_streams(state->image).furthest_end, larger_end);
    EXPECT_FALSE(foreign_in_whole_area().found());
}

TEST_F(ForeignBytesTest, bytes_of_another_tool_between_and_after_the_streams_are_kept) {
    open({.size = ImageSize::three_megabytes});
    flag_graphics(0);
    save_and_reopen();
    fill_in_image(kPageInTheArea, 0x1000, 0xA5);
    save_and_reopen();
    EXPECT_TRUE(std::all_of(state->image.bytes().begin() + kPageInTheArea.value,
                            state->image.bytes().begin() + kPageInTheArea.value + 0x1000,
                            [](std::uint8_t b) { return b == 0xA5; }));
}

struct ByteCase {
    const char* name;
    rom::FileOffset offset;
    std::uint8_t byte;
    bool foreign;
};

void PrintTo(const ByteCase& c, std::ostream* out) { *out << c.name; }

class ChangedByteTest : public ForeignBytesTest, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(ChangedByteTest, one_byte_changed_by_hand_is_found_where_it_is) {
    const ByteCase& c = GetParam();
    open({.size = ImageSize::three_megabytes});
    flag_graphics(0);
    save_and_reopen();
    // The byte changes after reopening and is not saved, so the search sees exactly one difference
    // from what the save wrote.
    state->image.set_byte(c.offset, c.byte);
    const ForeignBytes foreign = foreign_in_whole_area();
    EXPECT_EQ(foreign.found(), c.foreign);
    if (c.foreign) {
        EXPECT_EQ(foreign.count, 1U);
        EXPECT_EQ(foreign.first, c.offset);
        // Both first and last are offsets of foreign bytes, so a single byte has them equal.
        EXPECT_EQ(foreign.last, c.offset);
    }
    // A save that ends before the byte does not overwrite it.
    EXPECT_FALSE(find_foreign_bytes(state->image, own_streams(state->image), c.offset).found());
}

// 0x02 is accepted at 3B00FF, the end of a page, but is foreign at 3B0010; 0xFF and 0x00 pass as
// filler. The case at 4001FF covers the end of the search, since the image is 0x400200 bytes long.
INSTANTIATE_TEST_SUITE_P(Bytes, ChangedByteTest,
                         ::testing::Values(ByteCase{"any_other_value", kPageInTheArea + 0x10, 0x41, true},
                                           ByteCase{"page_mark_away_from_a_page_end", kPageInTheArea + 0x10, 0x02,
                                                    true},
                                           ByteCase{"last_byte_of_the_image", rom::FileOffset{0x4001FF}, 0x77, true},
                                           ByteCase{"erased_byte", kPageInTheArea + 0x10, 0xFF, false},
                                           ByteCase{"page_mark_at_a_page_end", kPageInTheArea + 0xFF, 0x02, false},
                                           ByteCase{"zero_over_a_page_mark", kPageInTheArea + 0xFF, 0x00, false}));

TEST_F(ForeignBytesTest, the_question_names_how_many_bytes_and_where) {
    open({.size = ImageSize::three_megabytes});
    fill_in_image(kPageInTheArea, 0x1000, 0x33);
    const ForeignBytes foreign = foreign_in_whole_area();
    ASSERT_TRUE(foreign.found());
    // 0x1000 bytes are 4,096, and the range ends at 3B0FFF because the last offset is included.
    EXPECT_EQ(foreign_bytes_question(foreign),
              "The save would overwrite 4,096 bytes at 3B0000\u20133B0FFF that no table of this image points to "
              "(another tool's data, or streams of an older save?). Save anyway?");
    // Zeroing the first run takes all its 4,096 bytes out of the count, which leaves one byte; the
    // text then has the singular and a single offset instead of a range.
    state->image.set_byte(kPageInTheArea + 0x2000, 0x33);
    fill_in_image(kPageInTheArea, 0x1000, 0);
    EXPECT_EQ(foreign_bytes_place(foreign_in_whole_area()), "1 byte at 3B2000");
}

}  // namespace
}  // namespace tessaloon::workspace
