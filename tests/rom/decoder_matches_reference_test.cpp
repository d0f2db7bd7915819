#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "rom/stream_format.hpp"
#include "support/generated_bytes.hpp"
#include "support/reference_decoder.hpp"

namespace tessaloon::rom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Streams of every command kind with lengths from one byte to the longest, copies from
// sources before, inside and past the write position and near the limit, then cut short
// or damaged at random: each of the decoder's checks fails somewhere among them.
Bytes random_stream(std::mt19937& rng, std::uint32_t limit) {
    Bytes stream;
    const auto pick = [&](std::uint32_t below) { return static_cast<std::uint32_t>(rng() % below); };
    const std::uint32_t commands = 1 + pick(40);
    std::uint32_t produced = 0;
    for (std::uint32_t k = 0; k < commands; ++k) {
        const std::uint32_t code = pick(8) == 0 ? 7 : pick(7);
        const std::uint32_t length = pick(4) == 0 ? 1 + pick(kMaxCommandLength) : 1 + pick(20);
        const std::uint32_t stored = length - 1;
        if (length <= kMaxShortHeaderLength && code != 7 && pick(4) != 0) {
            stream.push_back(static_cast<std::uint8_t>(code << 5 | stored));
        } else {
            stream.push_back(static_cast<std::uint8_t>(kFirstExtendedHeaderByte | code << 2 | stored >> 8));
            stream.push_back(static_cast<std::uint8_t>(stored & 0xFF));
        }
        const std::uint32_t operands = code == 0 ? length : code == 1 || code == 3 ? 1 : 2;
        if (code >= 4) {
            // Each bound a copy is checked against, give or take two bytes.
            const std::uint32_t bounds[] = {produced - length, produced, limit - length, limit, length - 1};
            const std::uint32_t offset = (bounds[pick(5)] + pick(5) - 2) & 0xFFFF;
            stream.push_back(static_cast<std::uint8_t>(offset >> 8));
            stream.push_back(static_cast<std::uint8_t>(offset & 0xFF));
        } else {
            for (std::uint32_t b = 0; b < operands; ++b) stream.push_back(static_cast<std::uint8_t>(rng()));
        }
        produced += code == 2 ? 2 * length : length;
    }
    stream.push_back(kEndMarker);
    if (pick(4) == 0) stream.resize(pick(static_cast<std::uint32_t>(stream.size()) + 1));
    if (pick(4) == 0 && !stream.empty())
        stream[pick(static_cast<std::uint32_t>(stream.size()))] = static_cast<std::uint8_t>(rng());
    return stream;
}

// Both ways of decoding: the fast path where this processor has it, and the plain steps.
void expect_same_decoding(const Bytes& stream, std::uint32_t limit, const Bytes& before) {
    Bytes expected_output = before;
    const DecodedStream expected = testing::reference_decode(stream, expected_output, limit);
    for (const DecodePath path : {DecodePath::fastest, DecodePath::plain_steps}) {
        SCOPED_TRACE(path == DecodePath::fastest ? "fastest path" : "plain steps");
        Bytes output = before;
        const DecodedStream decoded = decode_stream_with_length(stream, output, limit, path);
        ASSERT_EQ(decoded.produced, expected.produced);
        ASSERT_EQ(decoded.stream_length, expected.stream_length);
        ASSERT_EQ(decoded.fault, expected.fault);
        ASSERT_EQ(decoded.fault_offset, expected.fault_offset);
        ASSERT_EQ(output, expected_output);
    }
}

TEST(FastDecoder, AgreesWithTheReferenceStepsOnDamagedAndValidStreams) {
    constexpr std::uint32_t kLargestLimit = 0x12000;  // past the greatest copy offset
    // Stale bytes that differ from place to place, for copies that read past what was produced.
    const Bytes stale = testing::noise_bytes(kLargestLimit + 2, 7);
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
        const std::uint32_t limit = rng() % 2 == 0 ? rng() % 64 : rng() % kLargestLimit;
        const Bytes before(stale.begin(), stale.begin() + limit + rng() % 3);
        const Bytes stream = random_stream(rng, limit);
        SCOPED_TRACE(::testing::Message() << "round " << round << ", limit " << limit);
        expect_same_decoding(stream, limit, before);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// One command after a run of literals that produce `before` bytes, its header in the short
// or the extended form, then the end marker and bytes after it, which make more of the
// stream readable without being part of it.
struct BorderCase {
    std::uint32_t code;
    std::uint32_t length;
    bool extended;
    std::uint32_t before;
    std::uint32_t offset;
    std::uint32_t readable;  // stream bytes from the command's first on, end marker included; at least that far
};

Bytes border_stream(const BorderCase& c) {
    const Bytes data = testing::noise_bytes(kMaxShortHeaderLength + 2, c.before + c.length);
    Bytes stream;
    for (std::uint32_t done = 0; done < c.before;) {
        const std::uint32_t part = std::min<std::uint32_t>(c.before - done, kMaxShortHeaderLength);
        stream.push_back(static_cast<std::uint8_t>(part - 1));
        stream.insert(stream.end(), data.begin(), data.begin() + part);
        done += part;
    }
    const std::size_t command_start = stream.size();
    const std::uint32_t stored = c.length - 1;
    if (c.extended) {
        stream.push_back(static_cast<std::uint8_t>(kFirstExtendedHeaderByte | c.code << 2 | stored >> 8));
        stream.push_back(static_cast<std::uint8_t>(stored & 0xFF));
    } else {
        stream.push_back(static_cast<std::uint8_t>(c.code << 5 | stored));
    }
    if (c.code >= 4) {
        stream.push_back(static_cast<std::uint8_t>(c.offset >> 8));
        stream.push_back(static_cast<std::uint8_t>(c.offset & 0xFF));
    } else {
        const std::uint32_t operands = c.code == 0 ? c.length : c.code == 2 ? 2 : 1;
        stream.insert(stream.end(), data.begin(), data.begin() + operands);
    }
    stream.push_back(kEndMarker);
    const std::size_t end = command_start + c.readable;
    if (stream.size() < end) stream.resize(end, 0x5C);
    // Exactly as long as its bytes, so that the sanitizer sees a read past its end.
    return Bytes(stream.begin(), stream.end());
}

// The sources a copy at this position may have: wholly before the write position or ending
// just past it, starting at or past it, for a backward copy reaching down to output offset 0
// and down to where a whole block below the offset begins or no longer fits.
std::vector<std::uint32_t> border_offsets(std::uint32_t code, std::uint32_t length, std::uint32_t before) {
    if (code < 4) return {0};
    std::vector<std::uint32_t> offsets = {0, before, before + 1, length - 1, length, 30, 31, 32};
    for (const std::uint32_t below : {length + 1, length, length - 1, 1u}) {
        if (before >= below) offsets.push_back(before - below);
    }
    return offsets;
}

// Every command kind at every border of the fast path and on both sides of it: lengths
// around a block (a word fill's pairs around half a block), a write position from the
// first byte on, limits from the command's own end to past two blocks beyond the write
// position, a stream that becomes readable a block or so after the command, and copy
// sources on both sides of the write position and of the block start below a backward
// copy's offset.
TEST(FastDecoder, AgreesWithTheReferenceStepsAtTheBordersOfItsCommands) {
    const Bytes stale = testing::noise_bytes(512, 9);
    for (std::uint32_t code = 0; code < 8; ++code) {
        for (const std::uint32_t length : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u}) {
            const std::uint32_t produced = code == 2 ? 2 * length : length;
            for (const bool extended : {false, true}) {
                if (!extended && (length > kMaxShortHeaderLength || code == 7)) continue;
                for (const std::uint32_t before : {0u, 1u, 31u, 32u, 40u, 95u}) {
                    for (const std::uint32_t offset : border_offsets(code, length, before)) {
                        for (const std::uint32_t readable : {0u, 31u, 32u, 33u, 34u, 40u}) {
                            const Bytes stream = border_stream({code, length, extended, before, offset, readable});
                            for (const std::uint32_t reach : {produced - 1, produced, 32u, 63u, 64u, 65u, 200u}) {
                                const std::uint32_t limit = before + reach;
                                SCOPED_TRACE(::testing::Message()
                                             << "code " << code << ", length " << length << ", extended " << extended
                                             << ", after " << before << " bytes, offset " << offset << ", readable "
                                             << readable << ", limit " << limit);
                                expect_same_decoding(stream, limit, Bytes(stale.begin(), stale.begin() + limit));
                                if (::testing::Test::HasFatalFailure()) return;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(FastDecoder, AgreesWithTheReferenceStepsOnEncodedData) {
    StreamEncoder encoder;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        for (const Bytes& input : {testing::tile_like_bytes(28673, seed), testing::noise_bytes(4096, seed)}) {
            Bytes stream(max_encoded_size(input.size()));
            stream.resize(encoder.encode(input, stream));
            const auto limit = static_cast<std::uint32_t>(input.size());
            expect_same_decoding(stream, limit, Bytes(limit, 0xEE));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tessaloon::rom
