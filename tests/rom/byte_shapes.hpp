#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "rom/bit_reverse.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::rom::shapes {

using Bytes = std::vector<std::uint8_t>;

// Byte patterns that steer the encoder's greedy choice through every command and every
// tie: runs next to copies, the same block forwards, backwards and bit-reversed,
// palindromes whose forward and backward copies share a source, and near-misses.
struct Shape {
    std::string name;
    std::function<Bytes(std::size_t, std::uint32_t)> make;
};

// A test that takes a shape is named after it.
inline void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

inline Bytes few_values(std::size_t n, std::uint32_t seed) {
    Bytes bytes = testing::noise_bytes(n, seed);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(b % 3);
    return bytes;
}

inline Bytes long_runs(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(2 * n + 2, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; k += 2) {
        const std::size_t run = 1 + noise[k] * 8u;
        bytes.insert(bytes.end(), std::min(run, n - bytes.size()), noise[k + 1]);
    }
    return bytes;
}

// Pairs repeated up to a few thousand times, past the longest word fill.
inline Bytes long_word_fills(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(3 * n + 3, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; k += 3) {
        const std::size_t pairs = 1 + noise[k] * 10u;
        for (std::size_t p = 0; p < pairs && bytes.size() < n; ++p) {
            bytes.push_back(noise[k + 1]);
            bytes.push_back(noise[k + 2]);
        }
    }
    bytes.resize(n);
    return bytes;
}

// Blocks of noise, each followed at random by an earlier block, its reverse, its bit
// reversal or a copy with one bit changed, or by a run, word fill or increasing sequence.
inline Bytes mixed_blocks(std::size_t n, std::uint32_t seed) {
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
inline Bytes mirrored_repeats(std::size_t n, std::uint32_t seed) {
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

// Blocks of noise each followed at once by its bit reversal and then by itself: the
// bit-reversed copy's match runs on past its own destination and is cut short there.
inline Bytes bit_reversed_pairs(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(n + 16, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; k += 9) {
        const std::size_t length = 5 + noise[k % n] % 5;
        const Bytes block(noise.begin() + static_cast<std::ptrdiff_t>(k % n + 1),
                          noise.begin() + static_cast<std::ptrdiff_t>(k % n + 1 + length));
        Bytes reversed = block;
        std::transform(reversed.begin(), reversed.end(), reversed.begin(), bit_reversed);
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.insert(bytes.end(), reversed.begin(), reversed.end());
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    bytes.resize(n);
    return bytes;
}

// Palindromes of noise: around the middle of each, a forward and a backward copy can start
// from the same source.
inline Bytes palindromes(std::size_t n, std::uint32_t seed) {
    const Bytes noise = testing::noise_bytes(n + 16, seed);
    Bytes bytes;
    for (std::size_t k = 0; bytes.size() < n; k += 6) {
        const Bytes half(noise.begin() + static_cast<std::ptrdiff_t>(k % n),
                         noise.begin() + static_cast<std::ptrdiff_t>(k % n + 6));
        bytes.insert(bytes.end(), half.rbegin(), half.rend());
        bytes.insert(bytes.end(), half.begin() + 1, half.end());
        if (k % 4 == 0) bytes.insert(bytes.end(), half.begin() + 1, half.end());
    }
    bytes.resize(n);
    return bytes;
}

// A fill of three or four bytes at the very start, then blocks that repeat earlier ones:
// what a command covers that close to the start must still count as a source.
inline Bytes short_fill_first(std::size_t n, std::uint32_t seed) {
    Bytes bytes(3 + seed % 2, static_cast<std::uint8_t>(seed));
    const Bytes rest = mixed_blocks(n, seed);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    bytes.resize(n);
    return bytes;
}

inline std::vector<Shape> all() {
    return {
        {"Noise", testing::noise_bytes},
        {"Zeros", [](std::size_t n, std::uint32_t) { return Bytes(n, 0); }},
        {"FewValues", few_values},
        {"LongRuns", long_runs},
        {"LongWordFills", long_word_fills},
        {"MixedBlocks", mixed_blocks},
        {"ShortFillFirst", short_fill_first},
        {"MirroredRepeats", mirrored_repeats},
        {"BitReversedPairs", bit_reversed_pairs},
        {"Palindromes", palindromes},
        {"TileLike", testing::tile_like_bytes},
    };
}

}  // namespace tessaloon::rom::shapes
