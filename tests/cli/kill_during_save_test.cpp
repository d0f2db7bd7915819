#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.hpp"
#include "support/synthetic_rom.hpp"

namespace tessaloon::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Runs resave over an existing image and ends it with SIGKILL or SIGTERM at moments spread
// from its start to a little past its usual end. Whenever it dies, the target must hold the
// old image or the whole new one, and one more save must leave no temporary file behind.
class KillDuringSaveTest : public CliTest {
protected:
    static constexpr int kRuns = 36;

    // The runs' reports go here, out of the folder whose listing the test checks.
    testing::TemporaryDirectory streams;
    std::vector<std::uint8_t> old_image;
    std::vector<std::uint8_t> new_image;
    Clock::duration save_time{};

    void SetUp() override {
        // The two images differ, so that either outcome is recognisable byte for byte.
        ASSERT_TRUE(testing::build_synthetic_rom({.seed = 11}).write_to(folder / "old.smc"));
        ASSERT_TRUE(testing::build_synthetic_rom({.seed = 12, .relocated_tileset = 4}).write_to(folder / "in.smc"));
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(resave_into("new.smc").status, 0);
        save_time = Clock::now() - start;
        old_image = read_bytes("old.smc");
        new_image = read_bytes("new.smc");
        ASSERT_NE(old_image, new_image);
    }

    ProgramRun resave_into(const std::string& name) { return run_tiles({"resave", path("in.smc"), path(name)}); }
};

TEST_F(KillDuringSaveTest, EveryKilledSaveLeavesTheOldOrTheWholeNewFile) {
    int old_kept = 0;
    int new_written = 0;
    int killed_early = 0;
    for (int run = 0; run < kRuns; ++run) {
        write_bytes("out.smc", old_image);
        const int signal_number = run % 2 == 0 ? SIGKILL : SIGTERM;
        const auto delay = save_time * 5 / 4 * run / kRuns;

        const pid_t child =
            start_tiles({"resave", path("in.smc"), path("out.smc")},
                        {.out = streams / "out", .err = streams / "err", .file_size_limit = {}, .user = {}});
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(delay);
        ::kill(child, signal_number);
        const int status = wait_for(child);
        if (WIFSIGNALED(status)) ++killed_early;

        const auto left = read_bytes("out.smc");
        ASSERT_TRUE(left == old_image || left == new_image)
            << "run " << run << " (" << ::sigabbrev_np(signal_number) << " after "
            << std::chrono::duration_cast<std::chrono::microseconds>(delay).count() << " us) left " << left.size()
            << " bytes that are neither image";
        ++(left == old_image ? old_kept : new_written);
    }
    std::printf("%d killed saves: %d kept the old file, %d left the new one; %d died by the signal\n", kRuns, old_kept,
                new_written, killed_early);

    ASSERT_EQ(resave_into("out.smc").status, 0);
    EXPECT_EQ(read_bytes("out.smc"), new_image);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc", "new.smc", "old.smc", "out.smc"}));
}

}  // namespace
}  // namespace tessaloon::cli
