/*
 * Runs the IPS reader on small patches spelled out byte by byte, so that it is tested without the
 * code that makes patches. The valid ones are applied to an eight-byte source or summarized. The
 * malformed ones must come back as a fault with its kind, its place and a telling message. Places
 * count from the start of the patch, so the first record is at 5, after the PATCH signature.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "patch/ips_apply.hpp"
#include "patch/patch_info.hpp"
#include "patch_bytes.hpp"

namespace tessaloon::patch {
namespace {

using ::testing::HasSubstr;

const Bytes kSource = bytes_of("ABCDEFGH");

Bytes ips(std::initializer_list<std::uint8_t> body) {
    // Room for the signature is made first; both copies then write into existing elements, since
    // copying does not grow the vector.
    Bytes patch(5 + body.size());
    std::ranges::copy(std::string_view("PATCH"), patch.begin());
    std::ranges::copy(body, patch.begin() + 5);
    return patch;
}

// Written by hand: a plain record inside the source, a run past its end (the gap reads as zero).
const Bytes kPatch = ips({
    0x00, 0x00, 0x02, 0x00, 0x03, 'x',  'y',  'z',  // 3 bytes at 2
    0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x04, 'U',  // 4 × U at 10
    'E',  'O',  'F',
});

// The run ends at 10 + 4 = 14, which sets the result's length, and bytes 8 and 9 are the gap. The
// expected string needs its explicit length of 14, as a bare literal would end at the first zero
// byte.
TEST(IpsApply, WritesRecordsAndRunsOfAPatchWrittenByHand) {
    const PatchedImage patched = apply_ips_patch(kSource, kPatch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_EQ(patched.value(), bytes_of(std::string("ABxyzFGH\0\0UUUU", 14)));
}

// The three bytes after EOF are a size, highest byte first: the record turns A into Q, then 00 00
// 05 keeps five of the eight bytes.
TEST(IpsApply, CutsTheImageToTheSizeAfterTheEndMarker) {
    const Bytes patch = ips({0x00, 0x00, 0x00, 0x00, 0x01, 'Q', 'E', 'O', 'F', 0x00, 0x00, 0x05});
    const PatchedImage patched = apply_ips_patch(kSource, patch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_EQ(patched.value(), bytes_of("QBCDE"));
}

// A run counts among the records too, hence 2 records of which 1 is a run. The bytes written are 3
// + 4 = 7, without the two zeros of the gap.
TEST(IpsApply, DescribesAPatchWrittenByHand) {
    const auto summary = summarize_patch(kPatch);
    ASSERT_TRUE(summary.has_value()) << summary.error().message;
    const auto& read = summary.value();
    EXPECT_EQ(read.format, PatchFormat::ips);
    EXPECT_EQ(read.patch_size, kPatch.size());
    const auto& records = std::get<IpsSummary>(read.details);
    EXPECT_EQ(records.records, 2u);
    EXPECT_EQ(records.run_records, 1u);
    EXPECT_EQ(records.bytes_written, 7u);
    EXPECT_EQ(records.first_offset, 2u);
    EXPECT_EQ(records.end_offset, 14u);
    EXPECT_FALSE(records.truncated_size.has_value());
}

struct MalformedCase {
    const char* name;
    Bytes patch;
    // The start of the faulty record, not the byte where reading failed; for a missing marker it
    // is the patch's end, 5 + 6 = 11, and for a fault after the marker the byte following it, 5 +
    // 3 = 8.
    std::size_t place;
    const char* says;
};

void PrintTo(const MalformedCase& test, std::ostream* out) { *out << test.name; }

class IpsMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

INSTANTIATE_TEST_SUITE_P(
    Refusals, IpsMalformedTest,
    ::testing::Values(
        MalformedCase{"no_end_marker", ips({0x00, 0x00, 0x01, 0x00, 0x01, 'q'}), 11, "without its EOF marker"},
        MalformedCase{"record_cut_short", ips({0x00, 0x00, 0x01, 0x00, 0x04, 'q', 'r'}), 5,
                      "a record of 4 bytes is cut short after 2"},
        MalformedCase{"run_cut_short", ips({0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), 5, "a run record is cut short"},
        MalformedCase{"run_of_no_bytes", ips({0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 'q', 'E', 'O', 'F'}), 5,
                      "repeats its byte no times"},
        MalformedCase{"stray_bytes_after_the_end_marker", ips({'E', 'O', 'F', 0x00, 0x01}), 8,
                      "2 bytes follow the EOF marker"},
        MalformedCase{"cut_to_more_than_the_image", ips({'E', 'O', 'F', 0x00, 0x00, 0x09}), 8,
                      "cuts the image to 9 bytes, past the end of the 8"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_P(IpsMalformedTest, IsRefusedWithThePlaceWhereItGoesWrong) {
    const MalformedCase& test = GetParam();
    const PatchedImage patched = apply_ips_patch(kSource, test.patch);
    // Must stop the test here, because error() may only be read when there is no value.
    ASSERT_FALSE(patched.has_value());
    EXPECT_EQ(patched.error().kind, FaultKind::malformed);
    EXPECT_EQ(patched.error().place, test.place);
    EXPECT_THAT(patched.error().message, HasSubstr(test.says));
}

// The marker is the patch's last three bytes, so every shorter length lacks at least part of it.
// Below 5 bytes the signature itself is incomplete, which makes it no patch at all instead of a
// malformed one.
TEST(IpsApply, RefusesThePatchCutShortAnywhere) {
    for (std::size_t length = 0; length < kPatch.size(); ++length) {
        const PatchedImage patched = apply_ips_patch(kSource, std::span(kPatch).first(length));
        ASSERT_FALSE(patched.has_value()) << "cut to " << length;
        EXPECT_EQ(patched.error().kind, length < 5 ? FaultKind::not_a_patch : FaultKind::malformed)
            << "cut to " << length;
    }
}

}  // namespace
}  // namespace tessaloon::patch
