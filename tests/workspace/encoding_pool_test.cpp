#include "workspace/encoding_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rom/encoder.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::workspace {
namespace {

using Bytes = std::vector<std::uint8_t>;

// More jobs than threads, of different lengths and shapes, so that every thread takes
// several and they finish out of order.
std::vector<Bytes> inputs_of_every_shape() {
    std::vector<Bytes> inputs;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        inputs.push_back(testing::tile_like_bytes(1000 * seed + seed, seed));
        inputs.push_back(testing::noise_bytes(300 * seed, seed));
        inputs.push_back(Bytes(seed * 97, 0));
    }
    inputs.push_back({});
    return inputs;
}

TEST(EncodingPool, WritesForEveryJobTheStreamALoneEncoderWrites) {
    const std::vector<Bytes> inputs = inputs_of_every_shape();
    rom::StreamEncoder lone;
    std::vector<Bytes> expected;
    for (const Bytes& input : inputs) {
        Bytes stream(rom::max_encoded_size(input.size()));
        stream.resize(lone.encode(input, stream));
        expected.push_back(stream);
    }

    EncodingPool pool;
    std::vector<Bytes> rooms;
    for (const Bytes& input : inputs) rooms.emplace_back(rom::max_encoded_size(input.size()));
    // Run after run on the same pool, as saves reuse it.
    for (int run = 0; run < 20; ++run) {
        std::vector<EncodingJob> jobs;
        for (std::size_t k = 0; k < inputs.size(); ++k) jobs.push_back({inputs[k], rooms[k]});
        pool.run(jobs);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            ASSERT_EQ(Bytes(rooms[k].begin(), rooms[k].begin() + std::ptrdiff_t(jobs[k].written)), expected[k])
                << "run " << run << ", job " << k;
        }
    }
}

TEST(EncodingPool, ReturnsAtOnceWithNoJobs) {
    EncodingPool pool;
    pool.run({});
    Bytes input(10, 7);
    Bytes room(rom::max_encoded_size(input.size()));
    std::vector<EncodingJob> one = {{input, room}};
    pool.run(one);
    // A byte fill of ten, then the end marker.
    ASSERT_EQ(one[0].written, 3u);
    EXPECT_EQ(Bytes(room.begin(), room.begin() + 3), (Bytes{0x29, 7, 0xFF}));
}

}  // namespace
}  // namespace tessaloon::workspace
