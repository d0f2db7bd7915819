/*
 * Saves bytes through replace_file to the different things a name can lead to, then checks the
 * result it returns, the bytes that arrived and what the folder holds afterwards. FIFOs and
 * devices must be written in place and a socket refused, with their type kept; a regular or
 * missing file must end up with the new contents, and symbolic links on the way must survive. The
 * IoTest fixture supplies the scratch folder, whose listing would show leftovers such as a
 * temporary. The last suite touches no disk: it hands ready-made results to write_failure_text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>

#include <csignal>
#include <future>

#include "io/replacing_file_writer.hpp"
#include "io_fixture.hpp"

namespace tessaloon::io {
namespace {

const std::vector<std::uint8_t> kOld = patterned_bytes(3000, 5);
// At 70000 bytes this is more than the 65536 a Linux pipe holds by default, so a save into a FIFO
// can finish only while something drains it. The length also differs from that of kOld, so a file
// left as it was cannot pass for a saved one.
const std::vector<std::uint8_t> kNew = patterned_bytes(70000, 9);

struct InPlaceCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string written;                                     // the name the writer is given
};

// GoogleTest finds this by argument type and prints the case's name in failures; without it the
// struct would appear as raw bytes.
void PrintTo(const InPlaceCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds just the parameter, since IoTest already brings the test base class that
// TestWithParam would bring a second time.
class InPlaceTargetTest : public IoTest, public ::testing::WithParamInterface<InPlaceCase> {};

// The FIFO stays a FIFO and its reader gets every byte, however many links lead to it.
TEST_P(InPlaceTargetTest, AFifoIsWrittenInPlaceAndNeverReplaced) {
    const fs::path fifo = make_fifo("pipe");
    // A link may dangle for a moment: in the chain, "first" is made before "second" exists, which
    // creating a symbolic link allows.
    for (const auto& [name, points_to] : GetParam().links) fs::create_symlink(points_to, folder / name);
    // The reader has to be there before the save, because a FIFO with no reader is refused rather
    // than waited for.
    testing::FifoReader received(fifo);

    const FileWriteResult result = replace_file(folder / GetParam().written, kNew);

    EXPECT_TRUE(result.written()) << std::strerror(result.system_error);
    EXPECT_EQ(result.target, TargetKind::in_place);
    EXPECT_EQ(received.bytes(), kNew);
    EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
    // is_symlink looks at the link itself, so a link replaced by a regular file would fail here.
    // For the_fifo_itself the list is empty and there is nothing to check.
    for (const auto& link : GetParam().links) EXPECT_TRUE(fs::is_symlink(folder / link.first)) << link.first;
}

INSTANTIATE_TEST_SUITE_P(Targets, InPlaceTargetTest,
                         ::testing::Values(InPlaceCase{"the_fifo_itself", {}, "pipe"},
                                           InPlaceCase{"a_link_to_it", {{"link", "pipe"}}, "link"},
                                           InPlaceCase{
                                               "a_chain_of_links", {{"first", "second"}, {"second", "pipe"}}, "first"}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Opening a FIFO for writing waits for a reader: with none the save would never end. (A
// regression shows as this test hanging.)
TEST_F(IoTest, AFifoThatNoProgramReadsIsRefusedAtOnceAndKept) {
    const fs::path fifo = make_fifo("pipe");
    fs::create_symlink("pipe", folder / "link");

    for (const char* name : {"pipe", "link"}) {
        const fs::path target = folder / name;
        const FileWriteResult result = replace_file(target, kNew);

        EXPECT_EQ(result.failed_step, WriteStep::no_reader) << name;
        EXPECT_EQ(result.target, TargetKind::in_place) << name;
        // The text names the path the caller gave, so in the second round it speaks of the link in
        // both places and not of the FIFO behind it.
        EXPECT_EQ(write_failure_text(target, result), "Could not save " + target.string() + ": no program is reading " +
                                                          target.string() +
                                                          ". Start the program that reads it, then save again.");
        EXPECT_EQ(write_failure_reason(result), "no program is reading it");
    }
    EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
    // The exact listing also rules out a temporary left behind by the refused saves.
    EXPECT_EQ(listing(), (std::vector<std::string>{"link", "pipe"}));

    // Once a program reads it, the same FIFO takes the bytes, more than its buffer holds, so
    // the writes wait for the reader as they should.
    testing::FifoReader reader(fifo);
    EXPECT_TRUE(replace_file(fifo, kNew).written());
    EXPECT_EQ(reader.bytes(), kNew);
}

// The reader takes the first bytes and goes away while the writer waits for room: the write
// fails with EPIPE, and the SIGPIPE it raised neither ends the process nor stays pending.
TEST_F(IoTest, AFifoWhoseReaderGoesAwayMidWriteIsAFailedWriteNotTheProcesssEnd) {
    const fs::path fifo = make_fifo("pipe");
    // O_NONBLOCK lets the read end open at once. A plain open would wait for a writer, and the
    // writer starts further down on this same thread.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    auto first_bytes_then_gone = std::async(std::launch::async, [reader] {
        // Waiting in poll is needed because a read from an empty FIFO that has no writer yet would
        // return 0 at once.
        pollfd wanted{.fd = reader, .events = POLLIN, .revents = 0};
        ::poll(&wanted, 1, -1);
        std::uint8_t some[100];
        // Takes 100 bytes, after which the close removes the FIFO's one read end; that is what
        // turns the writer's wait for room into EPIPE.
        const ssize_t got = ::read(reader, some, sizeof some);
        ::close(reader);
        return got;
    });

    // 1 MiB is 1048576 bytes, far more than the default 65536 of pipe space plus the 100 bytes
    // read, so the save still has bytes to write when the reader closes.
    const std::vector<std::uint8_t> more_than_the_pipe_holds = patterned_bytes(std::size_t{1} << 20, 3);
    const FileWriteResult result = replace_file(fifo, more_than_the_pipe_holds);

    // get waits for the reader's thread. The 100 shows that data had flowed before the failure, so
    // this is a broken write and not the no_reader refusal.
    EXPECT_EQ(first_bytes_then_gone.get(), 100);
    EXPECT_EQ(result.failed_step, WriteStep::write);
    EXPECT_EQ(result.system_error, EPIPE);
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    // A SIGPIPE held back by blocking would still be pending here unless the save had taken it
    // off, and would end the process once unblocked.
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    sigset_t mask;
    // With a null new set the call changes nothing and just reads this thread's mask.
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &mask), 0);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0) << "the mask is as it was";
    EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
}

TEST_F(IoTest, ASocketThatCannotBeOpenedIsReportedAndKept) {
    const fs::path socket = make_socket("socket");

    const FileWriteResult result = replace_file(socket, kNew);

    EXPECT_EQ(result.failed_step, WriteStep::create);
    EXPECT_EQ(result.target, TargetKind::in_place);
    EXPECT_TRUE(S_ISSOCK(status_of(socket).st_mode));
    // The reason is built from the reported error number, so the test does not fix which errno the
    // system gives for a socket. No sentence about the state of the file follows it.
    EXPECT_EQ(write_failure_text(socket, result),
              "Could not save " + socket.string() + ": " + std::strerror(result.system_error) + ".");
    EXPECT_EQ(listing(), std::vector<std::string>{"socket"});
}

// A device node made in the scratch folder stands for /dev/null; only the superuser may make
// one, and a container may still refuse to open it.
TEST_F(IoTest, ACharacterDeviceIsWrittenInPlace) {
    const fs::path device = folder / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node";
    // Making the node can succeed where opening it fails, for example on a mount with the nodev
    // option, so a trial open decides whether the test can run.
    const int probe = ::open(device.c_str(), O_WRONLY);
    if (probe < 0) GTEST_SKIP() << "the device node cannot be opened here";
    ::close(probe);

    const FileWriteResult result = replace_file(device, kNew);

    EXPECT_TRUE(result.written()) << std::strerror(result.system_error);
    EXPECT_EQ(result.target, TargetKind::in_place);
    // Bytes given to a null device cannot be read back, so the checks are that it is still a
    // character device and that nothing appeared beside it.
    EXPECT_TRUE(S_ISCHR(status_of(device).st_mode));
    EXPECT_EQ(listing(), std::vector<std::string>{"null"});
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
    // Decides the expected kind: with an old file the result is regular_file; without one the
    // links dangle and it is new_file.
    bool old_file_exists;
    std::string file;  // what the links lead to, which the save writes
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkedTargetTest : public IoTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedTargetTest, ASaveThroughLinksWritesTheFileTheyNameAndKeepsTheLinks) {
    // Some links lie in this folder, and create_symlink does not make missing folders.
    fs::create_directory(folder / "sub");
    if (GetParam().old_file_exists) write_file(GetParam().file, kOld);
    for (const auto& [name, points_to] : GetParam().links) fs::create_symlink(points_to, folder / name);

    // The save is given just the first link. In the chain, first.smc leads to sub/second.smc,
    // whose new.smc is resolved from the folder sub, so the file written must be sub/new.smc and
    // not a new.smc beside first.smc.
    const FileWriteResult result = replace_file(folder / GetParam().links.front().first, kNew);

    ASSERT_TRUE(result.written()) << std::strerror(result.system_error);
    EXPECT_EQ(result.target, GetParam().old_file_exists ? TargetKind::regular_file : TargetKind::new_file);
    EXPECT_TRUE(S_ISREG(status_of(folder / GetParam().file).st_mode));
    EXPECT_EQ(file_bytes(folder / GetParam().file), kNew);
    for (const auto& link : GetParam().links) EXPECT_TRUE(fs::is_symlink(folder / link.first)) << link.first;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedTargetTest,
    ::testing::Values(LinkCase{"a_link_to_a_file", {{"link.smc", "real.smc"}}, true, "real.smc"},
                      LinkCase{"a_dangling_link", {{"link.smc", "new.smc"}}, false, "new.smc"},
                      LinkCase{"a_dangling_link_into_a_subfolder", {{"link.smc", "sub/new.smc"}}, false, "sub/new.smc"},
                      LinkCase{"a_chain_ending_in_a_relative_dangling_link",
                               {{"first.smc", "sub/second.smc"}, {"sub/second.smc", "new.smc"}},
                               false,
                               "sub/new.smc"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The temporary's name does not grow with the target's, so the longest name a folder takes
// saves as well as a short one.
TEST_F(IoTest, ALongTargetNameSavesAsWellAsAShortOne) {
    // 255 is the longest name that common Linux file systems take, so a temporary called after the
    // target plus a suffix could not be created there.
    for (const std::size_t length : {1u, 243u, 255u}) {
        const std::string name(length, 'n');
        write_file(name, kOld);
        const FileWriteResult result = replace_file(folder / name, kNew);
        EXPECT_TRUE(result.written()) << length << ": " << std::strerror(result.system_error);
        EXPECT_EQ(file_bytes(folder / name), kNew) << length;
        // Removing the file lets the listing after the loop show whether a save left anything else
        // behind.
        fs::remove(folder / name);
    }
    EXPECT_TRUE(listing().empty());
}

TEST_F(IoTest, TheSuperuserReplacingAnotherUsersFileKeepsItsOwnerGroupAndPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
    constexpr uid_t kOtherUser = 54321;
    constexpr gid_t kOtherGroup = 54322;
    const fs::path target = write_file("theirs.smc", kOld);
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
    // 02640 is the set-group-ID bit with read and write for the owner and read for the group. A
    // new file created by the superuser would not have this owner, group and mode by itself.
    ASSERT_EQ(::chmod(target.c_str(), 02640), 0);

    ASSERT_TRUE(replace_file(target, kNew).written());

    const struct stat status = status_of(target);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherGroup);
    // The mask 07777 drops the file type but keeps the set-ID and sticky bits, so losing the
    // leading 2 is noticed; 0777 would hide it.
    EXPECT_EQ(status.st_mode & 07777, 02640u);
    EXPECT_EQ(file_bytes(target), kNew);
}

// Run from inside the scratch folder, so that anything an empty name wrote would show there.
TEST_F(IoTest, AnEmptyPathIsRefusedBeforeAnythingIsWritten) {
    // The current folder belongs to the whole process, so it is put back right after the call,
    // before the checks.
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const FileWriteResult result = replace_file("", kNew);
    fs::current_path(before);

    EXPECT_EQ(result.failed_step, WriteStep::create);
    // An empty path gets its own wording, with neither a path nor a system error in it.
    EXPECT_EQ(write_failure_text("", result), "Could not save: no file name was given. No file was created.");
    EXPECT_TRUE(listing().empty());
}

TEST_F(IoTest, AFolderIsRefusedAndKept) {
    fs::create_directory(folder / "folder.smc");
    const FileWriteResult result = replace_file(folder / "folder.smc", kNew);
    EXPECT_EQ(result.failed_step, WriteStep::create);
    EXPECT_EQ(result.system_error, EISDIR);
    EXPECT_TRUE(fs::is_directory(folder / "folder.smc"));
}

struct FailureTextCase {
    const char* name;
    TargetKind target;
    const char* text;
};

void PrintTo(const FailureTextCase& c, std::ostream* out) { *out << c.name; }

class FailureTextTest : public ::testing::TestWithParam<FailureTextCase> {};

TEST_P(FailureTextTest, SaysWhatFailedOnceAndWhatBecameOfTheTarget) {
    // Built by hand, so no disk has to be full. Step and error are the same in the three cases, so
    // the closing sentence can differ only through the target kind.
    const FileWriteResult result{.failed_step = WriteStep::write, .system_error = ENOSPC, .target = GetParam().target};
    EXPECT_EQ(write_failure_text("out.smc", result), GetParam().text);
}

// Bytes already sent to a device cannot be called back, so the in_place text promises nothing and
// stops after the reason. That reason is the C library's English wording for ENOSPC.
INSTANTIATE_TEST_SUITE_P(
    Targets, FailureTextTest,
    ::testing::Values(
        FailureTextCase{"a_replaced_file", TargetKind::regular_file,
                        "Could not save out.smc: No space left on device. The file on disk is unchanged."},
        FailureTextCase{"a_new_file", TargetKind::new_file,
                        "Could not save out.smc: No space left on device. No file was created."},
        FailureTextCase{"a_device", TargetKind::in_place, "Could not save out.smc: No space left on device."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace tessaloon::io
