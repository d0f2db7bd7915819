/*
 * Compares the encoder's streams byte for byte with those of the reference encoder, over every
 * listed shape, a range of sizes and five seeds each. Equal output is demanded, not just output
 * that decodes to the same data, so any change in which command is chosen fails here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rom/byte_shapes.hpp"
#include "rom/encoder.hpp"
#include "support/reference_encoder.hpp"

namespace tessaloon::rom {
namespace {

using shapes::Bytes;
using shapes::Shape;

struct Comparison {
    Shape shape;
    std::size_t size;
};

void PrintTo(const Comparison& comparison, std::ostream* out) {
    *out << comparison.shape.name << ", " << comparison.size << " bytes";
}

// Where two streams first differ, so that a failure shows the command that went astray.
std::size_t first_difference(const Bytes& a, const Bytes& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    // If one stream is a prefix of the other, this is the shorter one's length. The streams are
    // therefore equal only when the result matches both sizes, which is what the test asserts.
    return k;
}

class FastEncoder : public ::testing::TestWithParam<Comparison> {};

TEST_P(FastEncoder, WritesTheSameStreamAsTheReferenceSteps) {
    StreamEncoder encoder;  // reused across inputs, as the saver reuses it
    const auto& [shape, size] = GetParam();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const Bytes input = shape.make(size, seed);
        Bytes stream(max_encoded_size(size));
        stream.resize(encoder.encode(input, stream));
        const Bytes expected = testing::reference_encode(input);
        const std::size_t differs_at = first_difference(stream, expected);
        ASSERT_TRUE(differs_at == stream.size() && differs_at == expected.size())
            << "seed " << seed << ": streams of " << stream.size() << " and " << expected.size()
            << " bytes first differ at byte " << differs_at;
    }
}

// Sizes 0 to 40 cross the 32-byte limit of a short header, and 1,023 to 1,025 the longest command.
std::vector<Comparison> comparisons() {
    std::vector<Comparison> all;
    for (const Shape& shape : shapes::all()) {
        for (std::size_t size = 0; size <= 40; ++size) all.push_back({shape, size});
        for (std::size_t size : {1023u, 1024u, 1025u, 2100u, 28673u, 65536u}) all.push_back({shape, size});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastEncoder, ::testing::ValuesIn(comparisons()), [](const auto& test) {
    return test.param.shape.name + "_" + std::to_string(test.param.size);
});

}  // namespace
}  // namespace tessaloon::rom
