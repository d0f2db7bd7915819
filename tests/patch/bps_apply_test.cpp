/*
 * Applies BPS patches to images and checks both outcomes: the target comes out byte for byte, or
 * the patch is refused with a kind, a place and a message. The basic patch is written by hand,
 * which tests the decoder independently of make_bps_patch; the wrong-source and header tests take
 * their patches from that function. Where a test plants a fault in a patch it assembles itself, it
 * computes the patch checksum afterwards, so that the refusal comes from the fault and not from
 * that checksum. The last test covers apply_patch_to_headered_image, which takes images with or
 * without a copier header.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "patch/bps_apply.hpp"
#include "patch/bps_make.hpp"
#include "patch/checksum.hpp"
#include "patch/either_format.hpp"
#include "patch/patch_info.hpp"
#include "patch_bytes.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::patch {
namespace {

using ::testing::HasSubstr;

// Eight upper-case hex digits with leading zeros, so 0x1A gives 0000001A; with the closing zero
// that takes 9 of the 16 bytes.
std::string crc_text(std::uint32_t crc) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

// Every action once, copies in both directions and a target copy that overlaps what it makes:
// ABCDEFGH becomes ABCD xy GH AB ABAB A.
const Bytes kSource = bytes_of("ABCDEFGH");
// Its 15 bytes are the sum of the action lengths below: 4 + 2 + 2 + 2 + 4 + 1.
const Bytes kTarget = bytes_of("ABCDxyGHABABABA");
// The high bit marks the last byte of a number. An action number holds the length minus one above
// two bits of kind: 0x8C is 12, so kind 0 and 3 + 1 = 4 bytes. A copy is followed by an offset
// whose lowest bit is the sign: 0x90 is 16, so +8, and 0x85 is 5, so -2. Source and target copies
// have separate positions, and an offset counts from where the last copy of that kind ended.
const Bytes kActions = {
    0x8C,             // source read of 4: ABCD
    0x85, 'x',  'y',  // target read of 2
    0x84,             // source read of 2 at the same place: GH
    0x86, 0x80,       // source copy of 2 from +0: AB, the source copies now stand at 2
    0x8F, 0x90,       // target copy of 4 from +8: ABAB, reading two of its own bytes
    0x82, 0x85,       // source copy of 1 from -2: A
};
// The three bytes are the sizes 8, 15 and 2 of source, target and metadata. Globals of one file
// are initialised in order of definition, so the constants used here must stay above.
const Bytes kPatch = hand_written_bps({0x88, 0x8F, 0x82}, "hi", kActions, kSource, kTarget);

TEST(BpsApply, MakesTheTargetOfAPatchWrittenByHand) {
    const PatchedImage patched = apply_bps_patch(kSource, kPatch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_EQ(patched.value(), kTarget);
}

TEST(BpsApply, DescribesAPatchWrittenByHand) {
    // A summary is read from the patch alone, without a source image.
    const auto summary = summarize_patch(kPatch);
    ASSERT_TRUE(summary.has_value()) << summary.error().message;
    const auto& bps = std::get<BpsSummary>(summary.value().details);
    EXPECT_EQ(bps.source_size, 8u);
    EXPECT_EQ(bps.target_size, 15u);
    EXPECT_EQ(bps.metadata, "hi");
    EXPECT_EQ(bps.source_crc, crc32_of(kSource));
    EXPECT_EQ(bps.target_crc, crc32_of(kTarget));
    EXPECT_EQ(bps.patch_crc, bps.computed_patch_crc);
    // Counts of source reads, target reads, source copies and target copies, in the order of their
    // codes 0 to 3. kActions has source reads of 4 and 2 bytes, one target read, source copies of
    // 2 and 1, and one target copy.
    EXPECT_THAT(bps.actions, ::testing::ElementsAre(2, 1, 2, 1));
}

TEST(BpsApply, TakesTheChecksumsFromZlibsCrc32) {
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits, so it ties the
    // function to the standard and not just to itself.
    EXPECT_EQ(crc32_of(bytes_of("123456789")), 0xCBF43926u);
    // Carrying on from the checksum of the first part must give the same value as one pass over
    // the whole.
    EXPECT_EQ(crc32_continued(crc32_of(bytes_of("1234")), bytes_of("56789")), 0xCBF43926u);
}

// A patch whose checksums are right but whose actions or header break the format.
struct MalformedCase {
    const char* name;
    // Most sizes here take one byte, as 0x88 for 8. The largest target takes four, 0x01 0x7F 0x7E
    // 0x8E, where the bytes after the first count as their low seven bits plus one: 1 + 128 * 128
    // + 127 * 16384 + 15 * 2097152 = 33554433, one byte more than 32 MiB.
    std::vector<std::uint8_t> sizes;  // encoded source, target and metadata sizes
    Bytes actions;
    FaultKind kind;
    // Offset in the patch of the first byte of the action or size at fault. In
    // target_copy_of_a_byte_not_yet_made, 0x81 'a' fills bytes 7 and 8, so the copy is reported at
    // 9: its 0x82 means +1, while just byte 0 of the target exists. Where the actions stop short,
    // it is the place the next one would start.
    std::size_t place;
    // A part of the message with its figures, which pins the decoding too: 0xA4 is 36, a source
    // read of 9 + 1 = 10 bytes from a source of 8.
    const char* says;
};

void PrintTo(const MalformedCase& test, std::ostream* out) { *out << test.name; }

class BpsMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Bytes 0 to 3 are the magic, the sizes follow from byte 4, the actions (without metadata)
// from byte 7.
INSTANTIATE_TEST_SUITE_P(Refusals, BpsMalformedTest,
                         ::testing::Values(MalformedCase{"source_read_past_the_source",
                                                         {0x88, 0x8A, 0x80},
                                                         {0xA4},
                                                         FaultKind::malformed,
                                                         7,
                                                         "source read of 10 bytes"},
                                           MalformedCase{"source_copy_before_the_source_starts",
                                                         {0x88, 0x81, 0x80},
                                                         {0x82, 0x83},
                                                         FaultKind::malformed,
                                                         7,
                                                         "moves -1 bytes"},
                                           MalformedCase{"source_copy_past_the_source_end",
                                                         {0x88, 0x82, 0x80},
                                                         {0x86, 0x8E},
                                                         FaultKind::malformed,
                                                         7,
                                                         "source copy of 2 bytes from 0x7"},
                                           MalformedCase{"target_copy_of_a_byte_not_yet_made",
                                                         {0x88, 0x82, 0x80},
                                                         {0x81, 'a', 0x83, 0x82},
                                                         FaultKind::malformed,
                                                         9,
                                                         "before it is made"},
                                           MalformedCase{"target_read_into_the_checksums",
                                                         {0x88, 0x84, 0x80},
                                                         {0x8D, 'a', 'b'},
                                                         FaultKind::malformed,
                                                         7,
                                                         "runs into the checksums"},
                                           MalformedCase{"actions_that_stop_short_of_the_target",
                                                         {0x88, 0x84, 0x80},
                                                         {0x84},
                                                         FaultKind::malformed,
                                                         8,
                                                         "after 2 of the target's 4 bytes"},
                                           MalformedCase{"action_past_the_target",
                                                         {0x88, 0x82, 0x80},
                                                         {0x88},
                                                         FaultKind::malformed,
                                                         7,
                                                         "runs past the target's 2 bytes"},
                                           MalformedCase{"action_number_without_its_last_byte",
                                                         {0x88, 0x82, 0x80},
                                                         {0x00},
                                                         FaultKind::malformed,
                                                         7,
                                                         "an action runs into the checksums"},
                                           MalformedCase{"metadata_into_the_checksums",
                                                         {0x88, 0x82, 0x8A},
                                                         {},
                                                         FaultKind::malformed,
                                                         6,
                                                         "10 bytes of metadata"},
                                           MalformedCase{"target_larger_than_the_editor_patches",
                                                         {0x88, 0x01, 0x7F, 0x7E, 0x8E, 0x80},
                                                         {},
                                                         FaultKind::too_large,
                                                         5,
                                                         "33,554,433 bytes"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_P(BpsMalformedTest, IsRefusedWithThePlaceWhereItGoesWrong) {
    const MalformedCase& test = GetParam();
    Bytes patch = bytes_of("BPS1");
    append(patch, test.sizes);
    append(patch, test.actions);
    append_le32(patch, crc32_of(kSource));
    // The target checksum can be 0, because these patches must be refused before there is a
    // finished target to compare it with.
    append_le32(patch, 0);
    // Covers everything before it, the other two checksums included, and is computed before the
    // append adds to the patch. Since it is right, the planted fault is what remains to be
    // refused.
    append_le32(patch, crc32_of(patch));

    const PatchedImage patched = apply_bps_patch(kSource, patch);
    // ASSERT ends the test here, since the lines below read an error that a patch that applied
    // would not have.
    ASSERT_FALSE(patched.has_value());
    EXPECT_EQ(patched.error().kind, test.kind);
    EXPECT_EQ(patched.error().place, test.place);
    EXPECT_THAT(patched.error().message, HasSubstr(test.says));
    // The summary is given no source, so it has to find the same faults from the sizes in the
    // header and the actions.
    EXPECT_FALSE(summarize_patch(patch).has_value());
}

TEST(BpsApply, RefusesThePatchWithAnyOneByteChanged) {
    for (std::size_t place = 0; place < kPatch.size(); ++place) {
        // 0x01 and 0x80 flip the lowest and the highest bit, the latter being the one that ends a
        // number, and 0xFF inverts the whole byte. CRC-32 detects any change confined to one byte,
        // so the patch checksum is enough to catch these.
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes damaged = kPatch;
            damaged[place] ^= flip;
            // int makes the flip print as a number; a std::uint8_t would go to the stream as a
            // character.
            EXPECT_FALSE(apply_bps_patch(kSource, damaged).has_value()) << "byte " << place << " ^ " << int(flip);
        }
    }
}

TEST(BpsApply, RefusesThePatchCutShortAnywhere) {
    // Runs from the empty patch to one byte short of the whole, which is left out because it
    // applies.
    for (std::size_t length = 0; length < kPatch.size(); ++length) {
        const PatchedImage patched = apply_bps_patch(kSource, std::span(kPatch).first(length));
        ASSERT_FALSE(patched.has_value()) << "cut to " << length;
        EXPECT_FALSE(patched.error().message.empty());
    }
}

TEST(BpsApply, RefusesATargetWhoseChecksumDoesNotMatch) {
    Bytes patch = bytes_of("BPS1");
    // The same sizes as in kPatch, 8, 15 and 2, followed by the metadata.
    append(patch, {0x88, 0x8F, 0x82, 'h', 'i'});
    append(patch, kActions);
    append_le32(patch, crc32_of(kSource));
    // One flipped bit makes the stated target checksum wrong while the source and patch checksums
    // stay right, so the fault can show only once the target has been made.
    append_le32(patch, crc32_of(kTarget) ^ 1);
    append_le32(patch, crc32_of(patch));
    const PatchedImage patched = apply_bps_patch(kSource, patch);
    ASSERT_FALSE(patched.has_value());
    EXPECT_EQ(patched.error().kind, FaultKind::damaged);
    // The actions still make kTarget, so the message has to name the checksum of the bytes that
    // were made; the one stated in the patch differs by a bit.
    EXPECT_THAT(patched.error().message, HasSubstr(crc_text(crc32_of(kTarget))));
}

struct WrongSourceCase {
    const char* name;
    Bytes patched_from;  // the source the patch is made for
    Bytes given;         // the image it is applied to
    // Whether a 512-byte header is found to be the sole difference, and on which side; none stands
    // for any other mismatch.
    HeaderDifference header;
};

void PrintTo(const WrongSourceCase& test, std::ostream* out) { *out << test.name; }

class BpsWrongSourceTest : public ::testing::TestWithParam<WrongSourceCase> {};

// The header comes by value, so the copy grows and the caller's constant stays as it is.
Bytes with_header(Bytes header, const Bytes& image) {
    header.insert(header.end(), image.begin(), image.end());
    return header;
}

const Bytes kImage = testing::tile_like_bytes(4096, 3);
// Equal in size to kImage, so the size cannot give the mismatch away and the checksum has to.
const Bytes kOtherImage = testing::tile_like_bytes(4096, 4);
const Bytes kCopierHeader = testing::noise_bytes(512, 5);
// The patch states the size and checksum of its source, so an image that lacks a header of zeros
// can be tested by assuming those zeros. The contents of any other missing header are unknown,
// which is why that case expects none.
const Bytes kBlankHeader(512, 0);

INSTANTIATE_TEST_SUITE_P(
    Refusals, BpsWrongSourceTest,
    ::testing::Values(WrongSourceCase{"another_image_of_the_same_size", kImage, kOtherImage, HeaderDifference::none},
                      WrongSourceCase{"one_byte_longer", kImage, with_header({0}, kImage), HeaderDifference::none},
                      WrongSourceCase{"the_image_behind_a_copier_header", kImage, with_header(kCopierHeader, kImage),
                                      HeaderDifference::source_has_header},
                      WrongSourceCase{"the_image_without_its_blank_header", with_header(kBlankHeader, kImage), kImage,
                                      HeaderDifference::source_lacks_header},
                      WrongSourceCase{"the_image_without_a_header_that_is_not_blank",
                                      with_header(kCopierHeader, kImage), kImage, HeaderDifference::none}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_P(BpsWrongSourceTest, IsRefusedNamingBothChecksums) {
    const WrongSourceCase& test = GetParam();
    Bytes target = test.patched_from;
    // Changes the middle byte, for the bare image number 2048, so that the patch has a difference
    // to carry.
    target[target.size() / 2] ^= 0x5A;
    // Kept in a variable of its own, because patch may refer into it and is used to the end of the
    // test.
    const auto made = make_bps_patch(test.patched_from, target);
    const auto& patch = made.value();

    const PatchedImage patched = apply_bps_patch(test.given, patch);
    ASSERT_FALSE(patched.has_value());
    EXPECT_EQ(patched.error().kind, FaultKind::wrong_source);
    EXPECT_EQ(patched.error().header, test.header);
    EXPECT_THAT(patched.error().message, HasSubstr("not the image the patch was made for"));
    EXPECT_THAT(patched.error().message, HasSubstr(crc_text(crc32_of(test.patched_from))));
    // The checksum is taken over the image as given, so it includes the header where there is one.
    EXPECT_THAT(patched.error().message, HasSubstr(crc_text(crc32_of(test.given))));
    // The hint about a header must be missing from ordinary mismatches, where it would mislead:
    // one_byte_longer also has extra bytes in front, but 1 and not 512.
    if (test.header == HeaderDifference::none) {
        EXPECT_THAT(patched.error().message, ::testing::Not(HasSubstr("copier header")));
    } else {
        EXPECT_THAT(patched.error().message, HasSubstr("The only difference is a 512-byte copier header"));
    }
}

TEST(BpsApply, PutsTheHeaderBackWhenAPatchForTheBareImageIsAppliedToAHeaderedOne) {
    Bytes target = kImage;
    // Byte 100 of the bare image is byte 512 + 100 = 612 of the headered result.
    target[100] ^= 0x11;
    const auto patch = make_bps_patch(kImage, target).value();

    // apply_bps_patch refuses this same pairing with source_has_header. Here the patch has to
    // change the image behind the header, and the header must come back unaltered in front of it.
    const PatchedImage patched = apply_patch_to_headered_image(with_header(kCopierHeader, kImage), patch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_EQ(patched.value(), with_header(kCopierHeader, target));

    // An image without a header goes through the same function and must not gain one.
    const PatchedImage direct = apply_patch_to_headered_image(kImage, patch);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct.value(), target);
}

}  // namespace
}  // namespace tessaloon::patch
