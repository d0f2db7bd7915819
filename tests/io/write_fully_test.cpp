#include "io/write_fully.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tessaloon::io {
namespace {

// A stand-in for write(): gives each call the next scripted result, takes the bytes of the
// calls that succeed, and gives 0 once the script has run out, so that a writer which
// counted 0 as progress would never end; the test stops such a writer after kMostCalls.
struct ScriptedWrites {
    struct Result {
        ssize_t taken;  // bytes taken, or -1
        int error = 0;  // errno for -1
    };
    static constexpr int kMostCalls = 100;
    static inline std::vector<Result> script;
    static inline std::vector<std::uint8_t> taken;
    static inline int calls = 0;

    static ssize_t write(int, const void* bytes, std::size_t count) {
        if (++calls > kMostCalls) {
            errno = E2BIG;  // a writer looping on 0: fail loudly
            return -1;
        }
        const std::size_t at = static_cast<std::size_t>(calls - 1);
        const Result result = at < script.size() ? script[at] : Result{0};
        if (result.taken < 0) {
            errno = result.error;
            return -1;
        }
        const auto* from = static_cast<const std::uint8_t*>(bytes);
        const std::size_t n = std::min(count, static_cast<std::size_t>(result.taken));
        taken.insert(taken.end(), from, from + n);
        return static_cast<ssize_t>(n);
    }
};

struct WriteCase {
    const char* name;
    std::vector<ScriptedWrites::Result> script;
    bool written;
    int error;          // errno when not written
    std::size_t taken;  // bytes the target took
    int calls;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class WriteFullyTest : public ::testing::TestWithParam<WriteCase> {};

const std::vector<std::uint8_t> kBytes = [] {
    std::vector<std::uint8_t> bytes(10);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}();

TEST_P(WriteFullyTest, TakesShortWritesAndInterruptionsAndFailsOnAWriteThatTakesNothing) {
    ScriptedWrites::script = GetParam().script;
    ScriptedWrites::taken.clear();
    ScriptedWrites::calls = 0;
    errno = 0;

    const bool written = write_fully(3, kBytes, ScriptedWrites::write);
    const int error = errno;

    EXPECT_EQ(written, GetParam().written);
    if (!written) {
        EXPECT_EQ(error, GetParam().error) << std::strerror(error);
    }
    EXPECT_EQ(ScriptedWrites::taken,
              std::vector<std::uint8_t>(kBytes.begin(), kBytes.begin() + std::ptrdiff_t(GetParam().taken)));
    EXPECT_EQ(ScriptedWrites::calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Results, WriteFullyTest,
                         ::testing::Values(WriteCase{"all_at_once", {{10}}, true, 0, 10, 1},
                                           WriteCase{"in_short_writes", {{3}, {3}, {4}}, true, 0, 10, 3},
                                           WriteCase{"after_an_interruption", {{4}, {-1, EINTR}, {6}}, true, 0, 10, 3},
                                           WriteCase{"a_write_that_takes_nothing", {{0}}, false, EIO, 0, 1},
                                           WriteCase{"nothing_after_a_short_write", {{6}, {0}}, false, EIO, 6, 2},
                                           WriteCase{"a_failed_write", {{2}, {-1, ENOSPC}}, false, ENOSPC, 2, 2}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(WriteFully, WritesNothingAndSucceedsForNoBytes) {
    ScriptedWrites::script = {};
    ScriptedWrites::calls = 0;
    EXPECT_TRUE(write_fully(3, {}, ScriptedWrites::write));
    EXPECT_EQ(ScriptedWrites::calls, 0);
}

}  // namespace
}  // namespace tessaloon::io
