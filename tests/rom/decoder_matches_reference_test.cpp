#include <gtest/gtest.h>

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

void expect_same_decoding(const Bytes& stream, std::uint32_t limit, const Bytes& before) {
    Bytes output = before;
    Bytes expected_output = before;
    const DecodedStream decoded = decode_stream_with_length(stream, output, limit);
    const DecodedStream expected = testing::reference_decode(stream, expected_output, limit);
    ASSERT_EQ(decoded.produced, expected.produced);
    ASSERT_EQ(decoded.stream_length, expected.stream_length);
    ASSERT_EQ(decoded.fault, expected.fault);
    ASSERT_EQ(decoded.fault_offset, expected.fault_offset);
    ASSERT_EQ(output, expected_output);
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
