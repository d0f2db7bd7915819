#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rom/bit_reverse.hpp"
#include "rom/encoder.hpp"
#include "support/generated_bytes.hpp"
#include "support/reference_encoder.hpp"

namespace tessaloon::rom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte patterns that steer the greedy choice through every command and every tie: runs
// next to copies, the same block forwards, backwards and bit-reversed, near-misses of
// four matching bytes, and sources close to the copy they feed.
struct Shape {
    std::string name;
    std::function<Bytes(std::size_t, std::uint32_t)> make;
};

Bytes few_values(std::size_t n, std::uint32_t seed) {
    Bytes bytes = testing::noise_bytes(n, seed);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(b % 3);
    return bytes;
}

Bytes long_runs(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(n, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; k += 2) {
        const std::size_t run = 1 + noise[k % n] * 8u;
        bytes.insert(bytes.end(), std::min(run, n - bytes.size()), noise[(k + 1) % n]);
    }
    return bytes;
}

// Blocks of noise, each followed at random by itself, its reverse, its bit reversal or a
// run, fill or increasing sequence, with single bytes changed now and then.
Bytes mixed_blocks(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(n + 64, seed);
    Bytes bytes;
    std::size_t k = 0;
    auto next = [&] { return noise[k++ % noise.size()]; };
    while (bytes.size() < n) {
        const std::size_t length = 3 + next() % 12;
        const std::uint8_t kind = next() % 8;
        if (bytes.size() >= length && kind < 4) {
            const std::size_t from = (next() * 256u + next()) % (bytes.size() - length + 1);
            Bytes block(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
            if (kind == 1) std::reverse(block.begin(), block.end());
            if (kind == 2) std::transform(block.begin(), block.end(), block.begin(), bit_reversed);
            if (kind == 3) block[next() % length] ^= 1;
            bytes.insert(bytes.end(), block.begin(), block.end());
        } else if (kind == 4) {
            bytes.insert(bytes.end(), length, next());
        } else if (kind == 5) {
            const std::uint8_t first = next(), second = next();
            for (std::size_t i = 0; i < length; ++i) bytes.push_back(i % 2 ? second : first);
        } else if (kind == 6) {
            const std::uint8_t start = next();
            for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(start + i));
        } else {
            for (std::size_t i = 0; i < length; ++i) bytes.push_back(next());
        }
    }
    bytes.resize(n);
    return bytes;
}

// One short block repeated in all its forms, so that each position has many sources.
Bytes mirrored_repeats(std::size_t n, std::uint32_t seed) {
    const Bytes block = testing::noise_bytes(7, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; ++k) {
        Bytes form = block;
        if (k % 3 == 1) std::reverse(form.begin(), form.end());
        if (k % 5 == 2) std::transform(form.begin(), form.end(), form.begin(), bit_reversed);
        bytes.insert(bytes.end(), form.begin(), form.end());
        if (k % 4 == 3) bytes.push_back(static_cast<std::uint8_t>(k));
    }
    bytes.resize(n);
    return bytes;
}

std::vector<Shape> shapes() {
    return {
        {"noise", testing::noise_bytes},
        {"zeros", [](std::size_t n, std::uint32_t) { return Bytes(n, 0); }},
        {"few_values", few_values},
        {"long_runs", long_runs},
        {"mixed_blocks", mixed_blocks},
        {"mirrored_repeats", mirrored_repeats},
        {"tile_like", testing::tile_like_bytes},
    };
}

struct Comparison {
    Shape shape;
    std::size_t size;
};

class FastEncoder : public ::testing::TestWithParam<Comparison> {};

TEST_P(FastEncoder, writes_the_same_stream_as_the_reference_steps) {
    StreamEncoder encoder;  // reused across inputs, as the saver reuses it
    const auto& [shape, size] = GetParam();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const Bytes input = shape.make(size, seed);
        Bytes stream(max_encoded_size(size));
        const std::int32_t written = encoder.encode(input, stream);
        ASSERT_GT(written, 0);
        stream.resize(static_cast<std::size_t>(written));
        ASSERT_EQ(stream, testing::reference_encode(input)) << "seed " << seed;
    }
}

std::vector<Comparison> comparisons() {
    std::vector<Comparison> all;
    for (const Shape& shape : shapes()) {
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
