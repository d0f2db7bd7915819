#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "io/replacing_file_writer.hpp"
#include "io/temporary_file.hpp"
#include "io_fixture.hpp"

namespace tessaloon::io {
namespace {

// The process id of a child that has already ended and been reaped: no process runs under it
// (until the system hands it out again, which takes far longer than a test).
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::string temporary_name_of(long process, int attempt = 0) {
    return ".tessaloon-save-" + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
}

class Folder {
public:
    explicit Folder(const fs::path& path) : descriptor_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { ::close(descriptor_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

TEST(TemporaryFileNameTest, RecognisesOnlyTheNamesASaveGives) {
    const struct {
        const char* name;
        bool ours;
        long process;
    } cases[] = {
        {".tessaloon-save-123-0.tmp", true, 123}, {".tessaloon-save-9-42.tmp", true, 9},
        {".tessaloon-save-123-0.tmpx", false, 0}, {".tessaloon-save--0.tmp", false, 0},
        {".tessaloon-save--5-0.tmp", false, 0},   {".tessaloon-save-12x-0.tmp", false, 0},
        {"tessaloon-save-123-0.tmp", false, 0},   {".game.smc.123-0.tmp", false, 0},
        {".tessaloon-save-123.tmp", false, 0},
    };
    for (const auto& c : cases) {
        long process = 0;
        EXPECT_EQ(is_temporary_file_name(c.name, process), c.ours) << c.name;
        if (c.ours) {
            EXPECT_EQ(process, c.process) << c.name;
        }
    }
}

TEST_F(IoTest, ASaveRemovesTheTemporariesOfEndedProcessesAndNothingElse) {
    const std::string stale = temporary_name_of(ended_process());
    const std::string stale_again = temporary_name_of(ended_process(), 7);
    const std::string running = temporary_name_of(::getppid());
    const std::string own = temporary_name_of(::getpid(), 99);
    const std::string folder_like_one = temporary_name_of(ended_process(), 3);
    for (const auto& name : {stale, stale_again, running, own, std::string(".other.tmp")}) {
        write_file(name, {1, 2, 3});
    }
    fs::create_directory(folder / folder_like_one);

    const std::vector<std::uint8_t> saved = {4, 5, 6};
    ASSERT_TRUE(replace_file(folder / "out.smc", saved).written());

    std::vector<std::string> expected = {".other.tmp", folder_like_one, running, own, "out.smc"};
    std::ranges::sort(expected);
    EXPECT_EQ(listing(), expected);
}

TEST_F(IoTest, ANamedTemporaryIsRenamedOverItsTargetAndLeavesNothingBehind) {
    write_file("target", {9, 9});
    const Folder where(folder.path());
    TemporaryFile temporary;
    ASSERT_EQ(temporary.create_in(where.get(), TemporaryNaming::named), 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{temporary.name(), "target"}));
    ASSERT_EQ(::write(temporary.descriptor(), "new", 3), 3);

    ASSERT_EQ(temporary.close_and_rename_to("target"), 0);

    EXPECT_EQ(listing(), std::vector<std::string>{"target"});
    EXPECT_EQ(file_bytes(folder / "target"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST_F(IoTest, AnUnnamedTemporaryGetsANameOnlyForTheRename) {
    const Folder where(folder.path());
    TemporaryFile temporary;
    ASSERT_EQ(temporary.create_in(where.get()), 0);
    EXPECT_TRUE(listing().empty());
    ASSERT_EQ(temporary.close_and_rename_to("target"), 0);
    EXPECT_EQ(listing(), std::vector<std::string>{"target"});
}

class SignalTest : public IoTest, public ::testing::WithParamInterface<int> {};

// A child process holds a named temporary, as a save on a file system without unnamed files
// does, and is ended by the signal: the handler removes the file, then the signal ends the
// process as it would have.
//
// The child keeps the signal blocked until it waits in sigsuspend, so the signal lands only
// there. The thread sanitizer's runtime (clang 14) sets up a thread's signal state on first
// need, after the child's first write, and loses a signal that lands during that set-up; a
// child waiting in pause() would then wait for ever.
TEST_P(SignalTest, ANamedTemporaryIsRemovedWhenTheSignalEndsTheProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        remove_temporary_files_on_signals();
        sigset_t blocked;
        sigset_t waiting;
        sigemptyset(&blocked);
        sigaddset(&blocked, GetParam());
        ::sigprocmask(SIG_BLOCK, &blocked, &waiting);
        sigdelset(&waiting, GetParam());
        const Folder where(folder.path());
        TemporaryFile temporary;
        const char answer = temporary.create_in(where.get(), TemporaryNaming::named) == 0 ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
        for (;;) ::sigsuspend(&waiting);
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(listing().size(), 1u);

    ::kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_TRUE(listing().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test_case) { return std::string(sigabbrev_np(test_case.param)); });

}  // namespace
}  // namespace tessaloon::io
