#include "workspace/encoding_pool.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

std::vector<Bytes> lone_encoder_streams(const std::vector<Bytes>& inputs) {
    rom::StreamEncoder lone;
    std::vector<Bytes> streams;
    for (const Bytes& input : inputs) {
        Bytes stream(rom::max_encoded_size(input.size()));
        stream.resize(lone.encode(input, stream));
        streams.push_back(stream);
    }
    return streams;
}

// Runs the pool `runs` times on the inputs, as saves reuse it, and checks every stream.
void expect_lone_encoder_streams(EncodingPool& pool, const std::vector<Bytes>& inputs, int runs) {
    const std::vector<Bytes> expected = lone_encoder_streams(inputs);
    std::vector<Bytes> rooms;
    for (const Bytes& input : inputs) rooms.emplace_back(rom::max_encoded_size(input.size()));
    for (int run = 0; run < runs; ++run) {
        std::vector<EncodingJob> jobs;
        for (std::size_t k = 0; k < inputs.size(); ++k) jobs.push_back({inputs[k], rooms[k]});
        pool.run(jobs);
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            ASSERT_EQ(Bytes(rooms[k].begin(), rooms[k].begin() + std::ptrdiff_t(jobs[k].written)), expected[k])
                << "run " << run << ", job " << k;
        }
    }
}

TEST(EncodingPool, WritesForEveryJobTheStreamALoneEncoderWrites) {
    EncodingPool pool;
    expect_lone_encoder_streams(pool, inputs_of_every_shape(), 20);
}

// What the helper threads a pool started did: each records its signal mask as it starts and
// counts itself when it ends. The start numbered `failing_start` fails as std::thread's does
// when the system has no thread to give.
struct HelperLog {
    std::mutex mutex;
    int starts = 0;
    std::vector<sigset_t> masks;
    std::atomic<int> ended = 0;
};

HelperStart logged_start(HelperLog& log, std::optional<int> failing_start = std::nullopt) {
    return [&log, failing_start](std::function<void()> body) {
        if (failing_start == log.starts) throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        ++log.starts;
        return std::thread([&log, body = std::move(body)] {
            sigset_t mask;
            ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
            {
                const std::lock_guard lock(log.mutex);
                log.masks.push_back(mask);
            }
            body();
            ++log.ended;
        });
    };
}

std::vector<Bytes> two_inputs() { return {testing::tile_like_bytes(900, 3), testing::noise_bytes(400, 4)}; }

TEST(EncodingPool, StartsItsHelpersOnlyWithTheFirstRunThatHasSeveralJobs) {
    HelperLog log;
    EncodingPool pool(3, logged_start(log));
    EXPECT_EQ(pool.running_helpers(), 0u);
    expect_lone_encoder_streams(pool, {}, 1);
    expect_lone_encoder_streams(pool, {testing::noise_bytes(100, 1)}, 1);
    EXPECT_EQ(log.starts, 0);
    EXPECT_EQ(pool.running_helpers(), 0u);

    expect_lone_encoder_streams(pool, two_inputs(), 3);
    EXPECT_EQ(log.starts, 3);
    EXPECT_EQ(pool.running_helpers(), 3u);
}

// Whichever start fails, the helpers started before it are stopped and joined, and the
// calling thread does every job, then and in later runs, which do not try again.
TEST(EncodingPool, AHelperThatCannotStartStopsTheOnesThatDidAndTheCallerDoesTheWork) {
    for (const int failing : {0, 1, 3}) {
        SCOPED_TRACE("start " + std::to_string(failing) + " fails");
        HelperLog log;
        EncodingPool pool(4, logged_start(log, failing));
        expect_lone_encoder_streams(pool, inputs_of_every_shape(), 1);
        EXPECT_EQ(log.starts, failing);
        EXPECT_EQ(log.ended.load(), failing) << "a started helper was left running";
        EXPECT_EQ(pool.running_helpers(), 0u);
        expect_lone_encoder_streams(pool, two_inputs(), 2);
        EXPECT_EQ(log.starts, failing);
    }
}

// The signal handlers that remove a save's temporary file never run on a helper, and the
// caller's own mask is as it was.
TEST(EncodingPool, HelpersBlockTheCleanupSignalsAndTheCallerKeepsItsMask) {
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    ASSERT_EQ(sigismember(&before, SIGINT), 0) << "the test needs SIGINT unblocked";
    HelperLog log;
    {
        EncodingPool pool(2, logged_start(log));
        expect_lone_encoder_streams(pool, two_inputs(), 1);
    }
    ASSERT_EQ(log.masks.size(), 2u);
    for (const sigset_t& mask : log.masks) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) EXPECT_EQ(sigismember(&mask, signal_number), 1);
    }
    sigset_t after;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (int signal_number = 1; signal_number < SIGRTMIN; ++signal_number)
        EXPECT_EQ(sigismember(&after, signal_number), sigismember(&before, signal_number)) << signal_number;
}

// taskset and CPU sets narrow what the process may use; the machine's core count does not
// tell. Measured on a thread of its own, whose affinity is then narrowed to one or two CPUs.
TEST(EncodingPool, TakesOneHelperForEachFurtherCpuTheProcessMayRunOn) {
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    if (cpus.size() < 2) GTEST_SKIP() << "needs two CPUs to narrow";
    for (const std::size_t narrowed : {std::size_t{1}, std::size_t{2}}) {
        unsigned counted = 0;
        std::size_t helpers = 0;
        std::thread([&] {
            cpu_set_t few;
            CPU_ZERO(&few);
            for (std::size_t k = 0; k < narrowed; ++k) CPU_SET(cpus[k], &few);
            if (::sched_setaffinity(0, sizeof few, &few) != 0) return;
            counted = usable_cpu_count();
            EncodingPool pool;
            expect_lone_encoder_streams(pool, two_inputs(), 1);
            helpers = pool.running_helpers();
        }).join();
        EXPECT_EQ(counted, narrowed);
        EXPECT_EQ(helpers, narrowed - 1);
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
