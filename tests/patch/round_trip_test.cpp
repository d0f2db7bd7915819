/*
 * Makes patches from generated image pairs, applies them to the source and expects the target
 * back, for both BPS and IPS. One suite crosses the two formats with pairs that change, grow,
 * shrink or shift the image. A second suite also limits the patch's size for changes that should
 * cost little. The image builders take their bytes by value and return the altered copy, so they
 * can be nested freely.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "patch/either_format.hpp"
#include "patch_bytes.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::patch {
namespace {

constexpr std::size_t kImageSize = 0x400200;
constexpr std::size_t kThreeMegabyteImageSize = 0x300200;
// The three bytes of this offset spell "EOF", so a record starting here would be read as the end
// marker. It lies beyond kImageSize, so the case that covers it builds a longer image.
constexpr std::size_t kIpsEndMarkerOffset = 0x454F46;

struct ImagePair {
    Bytes source;
    Bytes target;
};

// The cases rely on equal size and seed giving equal bytes: they call this twice to get a source
// and a target that starts out the same.
Bytes tiles(std::size_t size, std::uint32_t seed) { return testing::tile_like_bytes(size, seed); }

// Changes every `step`th byte from `first` on.
Bytes with_changes(Bytes bytes, std::size_t first, std::size_t step) {
    // XOR with a nonzero value changes each byte it touches, whatever it held. A step as long as
    // the image changes just the byte at first.
    for (std::size_t i = first; i < bytes.size(); i += step) bytes[i] ^= 0xA5;
    return bytes;
}

Bytes resized(Bytes bytes, std::size_t size) {
    // Shortens or lengthens; added bytes are zero.
    bytes.resize(size);
    return bytes;
}

// The fourth megabyte as opening a 3 MiB image adds it: zero but for 0x02 ending each page.
Bytes expanded(Bytes bytes) {
    // Must be read before the resize, as it marks where the added part begins. From 0x300200 the
    // first 0x02 lands at 0x3002FF, and the added 0x100000 bytes hold 4096 such pages.
    const std::size_t start = bytes.size();
    bytes.resize(kImageSize, 0);
    for (std::size_t i = start + 0xFF; i < bytes.size(); i += 0x100) bytes[i] = 0x02;
    return bytes;
}

Bytes with_inserted(Bytes bytes, std::size_t at, const Bytes& inserted) {
    bytes.insert(bytes.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
    return bytes;
}

// A run of one value over the offset an IPS record may not start at, with changes around it.
ImagePair around_the_ips_end_marker() {
    Bytes source = tiles(kIpsEndMarkerOffset + 0x1000, 8);
    Bytes target = source;
    // Differs for certain, so the changed stretch begins one byte before the forbidden offset and
    // runs across it.
    target[kIpsEndMarkerOffset - 1] ^= 1;
    for (std::size_t i = kIpsEndMarkerOffset; i < kIpsEndMarkerOffset + 40; ++i) target[i] = 0xEE;
    target.back() ^= 1;
    return {std::move(source), std::move(target)};
}

struct RoundTripCase {
    const char* name;
    // A function, not a finished pair, so the images are built when their test runs and not while
    // the tests are being registered.
    std::function<ImagePair()> images;
};

void PrintTo(const RoundTripCase& test, std::ostream* out) { *out << test.name; }

// Each of the ten image pairs runs once per format, which gives 20 tests.
class RoundTripTest : public ::testing::TestWithParam<std::tuple<PatchFormat, RoundTripCase>> {};

INSTANTIATE_TEST_SUITE_P(
    BothFormats, RoundTripTest,
    ::testing::Combine(
        ::testing::Values(PatchFormat::bps, PatchFormat::ips),
        ::testing::Values(
            RoundTripCase{"identical",
                          [] {
                              return ImagePair{tiles(4096, 1), tiles(4096, 1)};
                          }},
            RoundTripCase{"from_nothing",
                          [] {
                              return ImagePair{{}, tiles(4096, 2)};
                          }},
            RoundTripCase{"to_nothing",
                          [] {
                              // IPS records can only write bytes, so an empty target depends on
                              // the size after the end marker.
                              return ImagePair{tiles(4096, 3), {}};
                          }},
            RoundTripCase{"scattered_changes",
                          [] {
                              return ImagePair{tiles(65536, 4), with_changes(tiles(65536, 4), 7, 1301)};
                          }},
            RoundTripCase{"every_byte_changed",
                          [] {
                              return ImagePair{tiles(65536, 5), tiles(65536, 6)};
                          }},
            RoundTripCase{"cut_short",
                          [] {
                              return ImagePair{tiles(65536, 7), resized(tiles(65536, 7), 60000)};
                          }},
            RoundTripCase{"zeros_past_the_end",
                          [] {
                              // The target ends in 4904 zeros. Though IPS fills gaps with zeros,
                              // something must still be written at the very end for the result to
                              // reach 9000 bytes.
                              return ImagePair{tiles(4096, 9), resized(tiles(4096, 9), 9000)};
                          }},
            RoundTripCase{"bytes_inserted",
                          [] {
                              return ImagePair{tiles(65536, 10), with_inserted(tiles(65536, 10), 3000, tiles(77, 11))};
                          }},
            RoundTripCase{"three_megabytes_to_four",
                          [] {
                              const Bytes original = tiles(kThreeMegabyteImageSize, 12);
                              // The source stays at 3 MiB plus header, so the patch has to supply
                              // the added megabyte as well as the 96 changed bytes in its upper
                              // part.
                              return ImagePair{original, with_changes(expanded(original), 0x3A0200, 4099)};
                          }},
            RoundTripCase{"around_the_ips_end_marker", around_the_ips_end_marker})),
    [](const auto& test_case) {
        return std::string(format_name(std::get<0>(test_case.param))) + "_" + std::get<1>(test_case.param).name;
    });

TEST_P(RoundTripTest, AppliedToTheSourceTheMadePatchGivesTheTarget) {
    const auto& [format, test] = GetParam();
    const ImagePair images = test.images();
    const auto made = make_patch(format, images.source, images.target);
    ASSERT_TRUE(made.has_value()) << made.error().message;
    const Bytes& patch = made.value();
    EXPECT_EQ(format_of(patch), format);

    const PatchedImage patched = apply_patch(images.source, patch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would try to print the contents of both images on
    // a failure; the sizes are given instead.
    EXPECT_TRUE(patched.value() == images.target)
        << "the result has " << patched.value().size() << " bytes, the target " << images.target.size();
}

// Patches stay close to what changed: a few bytes of bookkeeping around the changed bytes, and
// for BPS less when what changed repeats the source or itself.
struct SizeCase {
    const char* name;
    PatchFormat format;
    std::function<ImagePair()> images;
    // Largest patch size allowed, itself included.
    std::size_t most;
};

void PrintTo(const SizeCase& test, std::ostream* out) { *out << test.name; }

class PatchSizeTest : public ::testing::TestWithParam<SizeCase> {};

Bytes full_image() { return tiles(kImageSize, 20); }

INSTANTIATE_TEST_SUITE_P(
    SmallPatches, PatchSizeTest,
    ::testing::Values(SizeCase{"bps_of_one_changed_byte", PatchFormat::bps,
                               [] {
                                   return ImagePair{full_image(), with_changes(full_image(), 0x123456, kImageSize)};
                               },
                               40},
                      SizeCase{"ips_of_one_changed_byte", PatchFormat::ips,
                               [] {
                                   // The limit of 14 is the least IPS can do: 5 for the signature,
                                   // 3 for the offset, 2 for the length, 1 for the data and 3 for
                                   // the end marker.
                                   return ImagePair{full_image(), with_changes(full_image(), 0x123456, kImageSize)};
                               },
                               14},
                      SizeCase{
                          "bps_of_bytes_inserted", PatchFormat::bps,
                          [] {
                              // The 300 new bytes have to be carried in the patch; the shifted
                              // rest can be copied from the source, which leaves 60 bytes for
                              // everything else.
                              return ImagePair{full_image(), with_inserted(full_image(), 0x200000, tiles(300, 21))};
                          },
                          300 + 60},
                      SizeCase{"bps_of_the_added_megabyte", PatchFormat::bps,
                               [] {
                                   const Bytes original = tiles(kThreeMegabyteImageSize, 22);
                                   // A whole megabyte fits in 600 bytes only if its repeating
                                   // pages are copied from target bytes already produced.
                                   return ImagePair{original, expanded(original)};
                               },
                               600},
                      SizeCase{"bps_of_a_block_moved", PatchFormat::bps,
                               [] {
                                   Bytes moved = full_image();
                                   // The 0x8000 bytes also stay at their old place, so the patch
                                   // can copy them from the source instead of carrying them.
                                   std::copy_n(moved.begin() + 0x100000, 0x8000, moved.begin() + 0x3A0200);
                                   return ImagePair{full_image(), moved};
                               },
                               60}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_P(PatchSizeTest, StaysCloseToWhatChanged) {
    const SizeCase& test = GetParam();
    const ImagePair images = test.images();
    const auto made = make_patch(test.format, images.source, images.target);
    ASSERT_TRUE(made.has_value());
    const Bytes& patch = made.value();
    EXPECT_LE(patch.size(), test.most);
    const PatchedImage patched = apply_patch(images.source, patch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_TRUE(patched.value() == images.target);
}

// The length 0x1000000 is the first that no longer fits in the three bytes IPS has for a number.
TEST(IpsMake, RefusesATargetBeyondItsOffsets) {
    const Bytes target(0x1000000, 0);
    const auto made = make_patch(PatchFormat::ips, {}, target);
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().kind, FaultKind::too_large);
}

}  // namespace
}  // namespace tessaloon::patch
