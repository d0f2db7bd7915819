/*
 * Saves an editor state to real files and checks what is on disk afterwards: contents,
 * permissions, links and leftovers. The first half covers saves that succeed, the second those
 * that fail because of the path, the permissions or a size limit. After a failure the old file
 * must be intact, and where the state is checked too, it must still count as unsaved. Listings of
 * the scratch folder show whether a temporary file was left behind.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include "io/replacing_file_writer.hpp"
#include "support/fifo_reader.hpp"
#include "support/unprivileged_child.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory iterator gives its entries in no fixed order.
std::vector<fs::path> listing(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

unsigned mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100640 becomes 0640.
    // stat follows a link, so the mode is that of the file behind it.
    return status.st_mode & 07777;
}

class SaveFileTest : public OpenSaveTest {
protected:
    const std::vector<std::uint8_t> old_contents = std::vector<std::uint8_t>(4096, 0xC3);

    // No image is opened: a byte in the image, a flagged tileset and the unsaved mark are enough
    // to give the save something to store.
    void SetUp() override {
        state->image.set_byte(rom::FileOffset{0x200}, 0x42);
        tileset(1).graphics_modified = true;
        state->unsaved_changes = true;
    }
};

TEST_F(SaveFileTest, ReplacesAnExistingFileWholeAndKeepsItsPermissions) {
    const auto target = write_file(old_contents);
    // Differs from the 0644 that a new file would get under the common mask, so a mode that was
    // not carried over shows.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    const SaveResult result = save_rom_image(*state, target);

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_TRUE(std::ranges::equal(file_bytes(target), state->image.bytes()));
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_EQ(listing(folder.path()), std::vector<fs::path>{"game.smc"});
    EXPECT_FALSE(state->unsaved_changes);
}

TEST_F(SaveFileTest, GivesANewFileTheUsualPermissions) {
    // A new file gets 0666 without the masked bits, so 022 leaves 0644. The mask belongs to the
    // whole process and is put back before the first ASSERT, which could otherwise leave the test
    // with it still changed.
    const mode_t mask = ::umask(022);
    const SaveResult result = save_rom_image(*state, folder / "new.smc");
    ::umask(mask);
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_EQ(mode_of(folder / "new.smc"), 0644u);
}

TEST_F(SaveFileTest, SavingThroughASymbolicLinkReplacesTheFileItNames) {
    const auto target = write_file(old_contents, "real.smc");
    // A relative target is looked up from the folder of the link, not from the working directory.
    fs::create_symlink("real.smc", folder / "link.smc");

    ASSERT_EQ(save_rom_image(*state, folder / "link.smc").outcome, SaveOutcome::saved);

    // Renaming a new file onto the link's own path would have replaced the link with a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(folder / "link.smc"));
    EXPECT_TRUE(std::ranges::equal(file_bytes(target), state->image.bytes()));
}

TEST_F(SaveFileTest, SavingToAFifoWritesTheImageIntoItAndKeepsTheFifo) {
    const auto fifo = folder / "fifo.smc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Has to exist before the save: opening a FIFO for writing normally waits until another side
    // opens it for reading.
    testing::FifoReader received(fifo);

    const SaveResult result = save_rom_image(*state, fifo);

    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_TRUE(std::ranges::equal(received.bytes(), state->image.bytes()));
    struct stat status {};
    // lstat looks at the entry itself; had the save renamed a file over the FIFO, the type would
    // be regular.
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(listing(folder.path()), std::vector<fs::path>{"fifo.smc"});
}

// A file that cannot be created leaves the image as it was, not stored into.
TEST_F(SaveFileTest, AFileThatCannotBeCreatedIsReportedAsWbAndChangesNothing) {
    fs::create_directory(folder / "folder.smc");
    const struct {
        fs::path target;
        int error;
    } cases[] = {{folder / "missing" / "game.smc", ENOENT}, {folder / "folder.smc", EISDIR}};
    // Taken once before the loop, so that both cases are compared with the image as it was before
    // any save.
    const auto before = std::make_unique<rom::RomImage>(state->image);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const SaveResult result = save_rom_image(*state, c.target);
        EXPECT_EQ(result.outcome, SaveOutcome::cannot_create);
        EXPECT_EQ(result.system_error, c.error);
        // For this outcome the message is these two letters alone, without the path or the
        // system's reason that a failed write gives.
        EXPECT_EQ(save_result_message(result, c.target), "wb");
        EXPECT_TRUE(std::ranges::equal(state->image.bytes(), before->bytes()));
        EXPECT_TRUE(state->unsaved_changes);
    }
}

// What the saves into a read-only file, a read-only folder and then the folder made writable
// again gave.
struct PermissionSaves {
    SaveResult into_read_only_file;
    SaveResult into_read_only_folder;
    SaveResult into_writable_folder;
};

// Permissions do not bind the superuser, so as root (as in CI) the saves run as a user they do.
TEST_F(SaveFileTest, AReadOnlyFolderOrFileIsNotWritten) {
    const auto target = write_file(old_contents);
    // Only the owner of a file may change its mode, so the folder and the file are handed over
    // before the lambda calls chmod as that user.
    ASSERT_TRUE(tessaloon::testing::hand_to_unprivileged_user(folder.path()));
    ASSERT_TRUE(tessaloon::testing::hand_to_unprivileged_user(target));

    // The lambda checks nothing itself: it hands back the three results, which are judged once it
    // has run.
    const auto saves = tessaloon::testing::run_unprivileged<PermissionSaves>([&] {
        PermissionSaves result;
        ::chmod(target.c_str(), 0444);
        // The folder is still writable, and a rename needs no permission on the file it replaces.
        // The refusal expected here therefore has to come from looking at the file's own mode.
        result.into_read_only_file = save_rom_image(*state, target);
        ::chmod(target.c_str(), 0644);
        ::chmod(folder.path().c_str(), 0555);
        // Now the file is writable and the folder is not, so only the folder can be the cause.
        result.into_read_only_folder = save_rom_image(*state, target);
        ::chmod(folder.path().c_str(), 0755);
        // Shows that the refusals above came from the permissions and not from a folder the
        // user could not reach at all.
        result.into_writable_folder = save_rom_image(*state, folder / "writable.smc");
        return result;
    });

    ASSERT_TRUE(saves.has_value()) << "the saves as an unprivileged user did not report";
    EXPECT_EQ(saves->into_read_only_file.outcome, SaveOutcome::cannot_create);
    EXPECT_EQ(saves->into_read_only_folder.outcome, SaveOutcome::cannot_create);
    EXPECT_EQ(saves->into_read_only_folder.system_error, EACCES);
    EXPECT_EQ(saves->into_writable_folder.outcome, SaveOutcome::saved);
    EXPECT_EQ(file_bytes(target), old_contents);
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(listing(folder.path()), (std::vector<fs::path>{"game.smc", "writable.smc"}));
}

// The process may write no file longer than 1 MiB, so the write fails half way.
class FileSizeLimit {
public:
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. Once it is
        // ignored, the write fails with EFBIG instead, so this comes before the limit is lowered.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the
        // soft limit again without privileges.
        limited.rlim_cur = 1 << 20;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const auto target = write_file(old_contents);
    SaveResult result;
    {
        // The block ends before the checks, so the limit holds for the save alone and not for
        // anything the test writes later.
        FileSizeLimit limit;
        result = save_rom_image(*state, target);
    }
    EXPECT_EQ(result.outcome, SaveOutcome::write_failed);
    EXPECT_EQ(result.failed_step, io::WriteStep::write);
    EXPECT_EQ(result.system_error, EFBIG);
    // "File too large" is the system's text for EFBIG.
    EXPECT_EQ(save_result_message(result, target),
              "Could not save " + target.string() + ": File too large. The file on disk is unchanged.");
    EXPECT_EQ(file_bytes(target), old_contents);
    EXPECT_EQ(listing(folder.path()), std::vector<fs::path>{"game.smc"});
    EXPECT_TRUE(state->unsaved_changes);
}

// The temporary file has no name until the final rename, so it shows in no listing.
TEST_F(SaveFileTest, AWriterThatIsNeverCommittedLeavesNoTemporaryFile) {
    const auto target = write_file(old_contents);
    {
        io::ReplacingFileWriter writer;
        ASSERT_TRUE(writer.begin(target).written());
        EXPECT_EQ(listing(folder.path()), std::vector<fs::path>{"game.smc"});
    }
    // The writer has been destroyed by now without a commit, so its unfinished file must be gone
    // and the target untouched.
    EXPECT_EQ(listing(folder.path()), std::vector<fs::path>{"game.smc"});
    EXPECT_EQ(file_bytes(target), old_contents);
}

}  // namespace
}  // namespace tessaloon::workspace
