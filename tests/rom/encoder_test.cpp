#include "rom/encoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rom/byte_shapes.hpp"
#include "rom/decoder.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::rom {
namespace {

using shapes::Bytes;

Bytes encoded(const Bytes& input) {
    StreamEncoder encoder;
    Bytes stream(max_encoded_size(input.size()));
    stream.resize(encoder.encode(input, stream));
    return stream;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Noise in which no fill or copy qualifies anywhere: no three equal bytes in a row, and
// at these lengths no five-byte sequence that comes back in any form.
Bytes unmatched_bytes(std::size_t count) {
    Bytes bytes = testing::noise_bytes(count, 11);
    for (std::size_t k = 2; k < count; ++k) {
        if (bytes[k] == bytes[k - 1] && bytes[k] == bytes[k - 2]) bytes[k] ^= 0x40;
    }
    return bytes;
}

struct ExactCase {
    std::string name;
    Bytes input;
    Bytes stream;
};

void PrintTo(const ExactCase& exact, std::ostream* out) { *out << exact.name; }

class EncoderExactBytes : public ::testing::TestWithParam<ExactCase> {};

TEST_P(EncoderExactBytes, WritesTheStreamTheGreedyChoicesGive) {
    EXPECT_THAT(encoded(GetParam().input), ::testing::ElementsAreArray(GetParam().stream));
}

std::vector<ExactCase> exact_cases() {
    const std::uint8_t a = 0x31, b = 0x9C, v = 0x5A;
    const Bytes plain = unmatched_bytes(1025);
    // Distinct values whose bit reversals are not among them.
    const std::uint8_t p = 0x10, q = 0x20, r = 0x30, s = 0x40, t = 0x50, x = 0x60, f = 0x70, g = 0x90, h = 0xA0;

    std::vector<ExactCase> cases = {
        {"EmptyInputIsTheEndMarkerAlone", {}, {0xFF}},
        {"OneByteIsALiteral", {v}, {0x00, v, 0xFF}},
        {"TwoBytesAreALiteral", {a, b}, {0x01, a, b, 0xFF}},
        {"ThreeEqualBytesAreAByteFill", {v, v, v}, {0x22, v, 0xFF}},
        {"AFullByteFillTakesTheExtendedHeader", Bytes(1024, v), {0xE7, 0xFF, v, 0xFF}},
        {"TheByteAfterAFullByteFillIsALiteral", Bytes(1025, v), {0xE7, 0xFF, v, 0x00, v, 0xFF}},
        {"ThreePairsAreAWordFill", {a, b, a, b, a, b}, {0x42, a, b, 0xFF}},
        {"AWordFillIsTriedBeforeAnIncreasingFill", {0x10, 0x11, 0x10, 0x11, 0x10, 0x11}, {0x42, 0x10, 0x11, 0xFF}},
        {"AnIncompleteThirdPairIsNoWordFill", {a, b, a, b, a}, {0x04, a, b, a, b, a, 0xFF}},
        {"FourIncreasingBytesAreAnIncreasingFill", {0x20, 0x21, 0x22, 0x23}, {0x63, 0x20, 0xFF}},
        {"AnIncreasingFillNeverWrapsPast0xFF", {0xFE, 0xFF, 0x00, 0x01}, {0x03, 0xFE, 0xFF, 0x00, 0x01, 0xFF}},
        {"FiveRepeatedBytesAreAForwardCopy",
         {p, q, r, s, t, p, q, r, s, t},
         {0x04, p, q, r, s, t, 0x84, 0x00, 0x00, 0xFF}},
        {"FiveBytesThenTheSameReversedAreABackwardCopy",
         {p, q, r, s, t, t, s, r, q, p},
         {0x04, p, q, r, s, t, 0xC4, 0x00, 0x04, 0xFF}},
        {"FiveBytesThenTheSameBitReversedAreABitReversedCopy",
         {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x80, 0xC0, 0xE0, 0xF0, 0xF8},
         {0x04, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0xA4, 0x00, 0x00, 0xFF}},
        // The second copy takes the source at 0 although the one at 6 matches three bytes longer.
        {"TheEarliestSourceWinsOverALongerLaterOne",
         {p, q, r, s, t, x, p, q, r, s, t, f, g, h, p, q, r, s, t, f, g, h},
         {0x05, p, q, r, s, t, x, 0x84, 0x00, 0x00, 0x02, f, g, h, 0x84, 0x00, 0x00, 0x02, f, g, h, 0xFF}},
        {"ThirtyTwoPlainBytesTakeAShortLiteralHeader", slice(plain, 0, 32),
         concat({{0x1F}, slice(plain, 0, 32), {0xFF}})},
        {"ThirtyThreePlainBytesTakeAnExtendedLiteralHeader", slice(plain, 0, 33),
         concat({{0xE0, 0x20}, slice(plain, 0, 33), {0xFF}})},
        {"AThousandAndTwentyFourPlainBytesAreOneLiteral", slice(plain, 0, 1024),
         concat({{0xE3, 0xFF}, slice(plain, 0, 1024), {0xFF}})},
        {"ALiteralRunIsWrittenOutAtAThousandAndTwentyFourBytes", plain,
         concat({{0xE3, 0xFF}, slice(plain, 0, 1024), {0x00, plain[1024], 0xFF}})},
        // A copy whose match runs on to the end of the input stops at its last byte.
        {"ACopyStopsAtTheEndOfTheInput", concat({slice(plain, 0, 40), slice(plain, 0, 20)}),
         concat({{0xE0, 0x27}, slice(plain, 0, 40), {0x93, 0x00, 0x00, 0xFF}})},
    };

    // A byte fill of three is written even where a copy of a hundred bytes would start too.
    const Bytes block = concat({{v, v, v}, slice(plain, 100, 97)});
    cases.push_back({"AByteFillIsTriedBeforeALongerCopy", concat({block, block}),
                     concat({{0x22, v, 0xE0, 0x60}, slice(plain, 100, 97), {0x22, v, 0xF0, 0x60, 0x00, 0x03, 0xFF}})});

    // 28,673 zero bytes, the graphics of a blank tileset.
    Bytes blank_graphics;
    for (int k = 0; k < 28; ++k) blank_graphics.insert(blank_graphics.end(), {0xE7, 0xFF, 0x00});
    blank_graphics.insert(blank_graphics.end(), {0x00, 0x00, 0xFF});
    cases.push_back({"BlankGraphicsTakeTwentyEightFullFillsAndALiteral", Bytes(28673, 0), blank_graphics});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, EncoderExactBytes, ::testing::ValuesIn(exact_cases()),
                         [](const auto& test) { return test.param.name; });

class EncoderRoundTrip : public ::testing::TestWithParam<shapes::Shape> {};

TEST_P(EncoderRoundTrip, DecodesBackToTheInputWithinTheSizeBound) {
    StreamEncoder encoder;
    for (const std::size_t size : {0u, 1u, 5u, 37u, 1025u, 28673u, 32768u, 65536u}) {
        const Bytes input = GetParam().make(size, static_cast<std::uint32_t>(size));
        Bytes stream(max_encoded_size(size));
        const std::size_t written = encoder.encode(input, stream);
        ASSERT_GT(written, 0u) << size << " bytes";
        EXPECT_LE(written, max_encoded_size(size)) << size << " bytes";
        stream.resize(written);

        // A larger limit changes nothing; the bytes past the input are left alone.
        for (const std::uint32_t spare : {0u, 1u, 300u}) {
            Bytes output(size + spare, 0xA5);
            const auto limit = static_cast<std::uint32_t>(size + spare);
            ASSERT_EQ(decode_stream(stream, output, limit), static_cast<std::int32_t>(size)) << size << " bytes";
            EXPECT_TRUE(std::equal(input.begin(), input.end(), output.begin())) << size << " bytes";
            EXPECT_TRUE(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(size), output.end(),
                                    [](std::uint8_t byte) { return byte == 0xA5; }));
        }
        if (size > 0) {
            Bytes output(size);
            EXPECT_EQ(decode_stream(stream, output, static_cast<std::uint32_t>(size - 1)), kStreamRejected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EncoderRoundTrip, ::testing::ValuesIn(shapes::all()),
                         [](const auto& test) { return test.param.name; });

// Literal runs of 33 bytes, each broken by a byte fill of three, cost one byte more per
// 36 input bytes than the input itself: the most any input costs.
TEST(Encoder, StaysWithinTheSizeBoundOnTheCostliestInput) {
    const Bytes plain = unmatched_bytes(36 * 1820 + 1);
    Bytes input;
    for (std::size_t k = 0; input.size() + 36 <= kMaxEncoderInput; ++k) {
        const Bytes run = slice(plain, 36 * k, 33);
        // A fill value of its own, so that no five bytes around a fill come back later.
        std::uint8_t fill = plain[36 * k + 33];
        while (fill == run.back() || fill == plain[36 * k + 36]) ++fill;
        input.insert(input.end(), run.begin(), run.end());
        input.insert(input.end(), 3, fill);
    }
    const Bytes stream = encoded(input);
    EXPECT_EQ(stream.size(), input.size() + input.size() / 36 + 1);
    EXPECT_LE(stream.size(), max_encoded_size(input.size()));
}

TEST(Encoder, AcceptsOnlyInputCopyOffsetsReachAndOutputWithRoomForTheLongestStream) {
    EXPECT_TRUE(encodable(kMaxEncoderInput, max_encoded_size(kMaxEncoderInput)));
    EXPECT_FALSE(encodable(kMaxEncoderInput + 1, max_encoded_size(kMaxEncoderInput + 1)));
    EXPECT_TRUE(encodable(100, max_encoded_size(100)));
    EXPECT_FALSE(encodable(100, max_encoded_size(100) - 1));
}

TEST(EncoderDeathTest, StopsRatherThanWritePastAnOutputWithoutRoom) {
    const Bytes input = testing::noise_bytes(100, 3);
    Bytes cramped(max_encoded_size(input.size()) - 1, 0x77);
    EXPECT_DEATH(StreamEncoder().encode(input, cramped), "");
    const Bytes too_long(kMaxEncoderInput + 1, 0);
    Bytes room(max_encoded_size(too_long.size()));
    EXPECT_DEATH(StreamEncoder().encode(too_long, room), "");
}

}  // namespace
}  // namespace tessaloon::rom
