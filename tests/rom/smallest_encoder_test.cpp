#include "rom/smallest_encoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rom/byte_shapes.hpp"
#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "support/shortest_stream.hpp"

namespace tessaloon::rom {
namespace {

using shapes::Bytes;
using shapes::Shape;

Bytes smallest(SmallestStreamEncoder& encoder, const Bytes& input) {
    Bytes stream(max_encoded_size(input.size()));
    stream.resize(encoder.encode(input, stream));
    return stream;
}

Bytes greedy(const Bytes& input) {
    StreamEncoder encoder;
    Bytes stream(max_encoded_size(input.size()));
    stream.resize(encoder.encode(input, stream));
    return stream;
}

// Decodes with the output buffer first filled with `stale`, so that a command reading a byte
// the stream has not produced shows up as a difference between two stale fillings.
Bytes decoded(const Bytes& stream, std::size_t size, std::uint8_t stale) {
    Bytes output(size, stale);
    const std::int32_t produced = decode_stream(stream, output, static_cast<std::uint32_t>(size));
    EXPECT_EQ(produced, static_cast<std::int32_t>(size));
    return output;
}

void expect_round_trip(const Bytes& input, const Bytes& stream) {
    EXPECT_EQ(decoded(stream, input.size(), 0x00), input);
    EXPECT_EQ(decoded(stream, input.size(), 0xFF), input);
}

struct Sized {
    Shape shape;
    std::size_t size;
};

void PrintTo(const Sized& sized, std::ostream* out) { *out << sized.shape.name << ", " << sized.size << " bytes"; }

std::string test_name(const ::testing::TestParamInfo<Sized>& info) {
    return info.param.shape.name + "_" + std::to_string(info.param.size);
}

class SmallestOnShortInput : public ::testing::TestWithParam<Sized> {};

TEST_P(SmallestOnShortInput, IsAsShortAsThePlainDynamicProgramAndExpandsToTheInput) {
    SmallestStreamEncoder encoder;
    const auto& [shape, size] = GetParam();
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        const Bytes input = shape.make(size, seed);
        const Bytes stream = smallest(encoder, input);
        EXPECT_EQ(stream.size(), testing::shortest_stream_length(input)) << "seed " << seed;
        EXPECT_LE(stream.size(), greedy(input).size()) << "seed " << seed;
        expect_round_trip(input, stream);
    }
}

std::vector<Sized> short_inputs() {
    std::vector<Sized> all;
    for (const Shape& shape : shapes::all()) {
        for (std::size_t size = 0; size <= 24; ++size) all.push_back({shape, size});
        for (std::size_t size : {40u, 71u, 130u}) all.push_back({shape, size});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SmallestOnShortInput, ::testing::ValuesIn(short_inputs()), test_name);

class SmallestOnLongInput : public ::testing::TestWithParam<Sized> {};

TEST_P(SmallestOnLongInput, ExpandsToTheInputIsNeverLongerThanGreedyAndIsTheSameEveryTime) {
    SmallestStreamEncoder encoder;  // reused, as a save reuses it
    const auto& [shape, size] = GetParam();
    const Bytes input = shape.make(size, 7);
    const Bytes stream = smallest(encoder, input);
    expect_round_trip(input, stream);
    EXPECT_LE(stream.size(), greedy(input).size());

    const Bytes other = shape.make(size / 2 + 1, 8);
    EXPECT_EQ(decoded(smallest(encoder, other), other.size(), 0x5A), other);
    EXPECT_EQ(smallest(encoder, input), stream);
}

std::vector<Sized> long_inputs() {
    std::vector<Sized> all;
    for (const Shape& shape : shapes::all()) {
        for (std::size_t size : {1025u, 2100u, 28673u, 65536u}) all.push_back({shape, size});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SmallestOnLongInput, ::testing::ValuesIn(long_inputs()), test_name);

struct ExactCase {
    std::string name;
    Bytes input;
    Bytes stream;
};

void PrintTo(const ExactCase& exact, std::ostream* out) { *out << exact.name; }

class SmallestExactBytes : public ::testing::TestWithParam<ExactCase> {};

TEST_P(SmallestExactBytes, UsesCommandsTheGreedyEncoderPassesOver) {
    SmallestStreamEncoder encoder;
    EXPECT_THAT(smallest(encoder, GetParam().input), ::testing::ElementsAreArray(GetParam().stream));
}

std::vector<ExactCase> exact_cases() {
    const std::uint8_t a = 0x31, b = 0x9C;
    // No two of them are neighbours or each other's bit reversal.
    const std::uint8_t x = 0x10, y = 0x57, z = 0xC1;
    return {
        {"AnIncreasingFillWrapsPast0xFF", {0xFE, 0xFF, 0x00, 0x01}, {0x63, 0xFE, 0xFF}},
        {"TwoEqualBytesAfterAFillAreAByteFill", {a, a, a, b, b}, {0x22, a, 0x21, b, 0xFF}},
        // A bit-reversed copy may read the bytes it writes itself: after 0x01 0x02, each byte
        // is the reversal of the one two places before it.
        {"ABitReversedCopyReadsItsOwnOutput",
         {0x01, 0x02, 0x80, 0x40, 0x01, 0x02, 0x80, 0x40, 0x01, 0x02},
         {0x61, 0x01, 0xA7, 0x00, 0x00, 0xFF}},
        // A forward copy moves its source as it stood, so a copy of nine from offset 0 at 3
        // would read bytes not yet produced: the six repeated bytes come as one copy of six.
        {"AForwardCopyReadsOnlyBytesAlreadyProduced",
         {x, y, z, x, y, z, x, y, z, x, y, z},
         {0x05, x, y, z, x, y, z, 0x85, 0x00, 0x00, 0xFF}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallestExactBytes, ::testing::ValuesIn(exact_cases()),
                         [](const auto& test) { return test.param.name; });

TEST(SmallestEncoderDeathTest, StopsRatherThanWritePastAnOutputWithoutRoom) {
    const Bytes input(100, 0);
    Bytes cramped(max_encoded_size(input.size()) - 1);
    EXPECT_DEATH(SmallestStreamEncoder().encode(input, cramped), "");
}

}  // namespace
}  // namespace tessaloon::rom
