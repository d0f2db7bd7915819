/*
 * Checks the whole life of a backup: the name built from time and sequence, the folder it goes to,
 * its making by link or copy, its listing, and its removal by limit or withdrawal. The name tests
 * are pure string work, while the KeepBackupTest ones act on real files in a scratch folder. There
 * each test writes an image, passes it to keep_backup with a fixed time, and compares inodes,
 * bytes or the listing afterwards. Because the time is an argument, collisions within one second
 * can be produced at will.
 */
#include "io/backups.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "io/io_fixture.hpp"
#include "io/replacing_file_writer.hpp"

namespace tessaloon::io {
namespace {

// The one-digit minute and second show the padding: 3 and 7 must appear as 03 and 07 in the name.
// Repeated calls with this constant all fall in the same second.
constexpr BackupTime kChristmas{2026, 12, 25, 14, 3, 7};

struct NameCase {
    const char* name;
    BackupTime time;
    int sequence;
    const char* extension;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class BackupNameTest : public ::testing::TestWithParam<NameCase> {};

// The name is checked both as text and by parsing it back, so writer and reader cannot drift apart
// together unnoticed. The folder put in front shows that only the file name counts.
TEST_P(BackupNameTest, names_carry_the_time_and_read_back) {
    const NameCase& c = GetParam();
    const std::string name = backup_name(c.time, c.sequence, c.extension);
    EXPECT_EQ(name, c.expected);
    const std::optional<Backup> parsed = parse_backup_name(fs::path("folder") / name);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->time, c.time);
    EXPECT_EQ(parsed->sequence, c.sequence);
}

// Sequence 1 adds no suffix and later ones do: 2 gives "-2" before the extension.
INSTANTIATE_TEST_SUITE_P(
    Names, BackupNameTest,
    ::testing::Values(NameCase{"image_extension", kChristmas, 1, ".smc", "2026-12-25T14-03-07.smc"},
                      NameCase{"second_in_the_same_second", kChristmas, 2, ".smc", "2026-12-25T14-03-07-2.smc"},
                      NameCase{"image_without_extension", {2027, 1, 2, 3, 4, 5}, 1, "", "2027-01-02T03-04-05"},
                      NameCase{
                          "headerless_image", {2026, 6, 30, 23, 59, 59}, 12, ".sfc", "2026-06-30T23-59-59-12.sfc"}));

// Each name misses the pattern in one way, such as a one-digit second or a blank for the T. "-1"
// is refused because the first backup of a second carries no number, so a time and sequence have
// just one spelling.
TEST(BackupNameTest, other_names_are_no_backups) {
    for (const char* name :
         {"cave.smc", "2026-12-25T14-03-0.smc", "2026-12-25 14-03-07.smc", "2026-12-25T14-03-07x",
          "2026-12-25T14-03-07-1.smc", "2026-12-25T14-03-07-.smc", ".partial-2026-12-25T14-03-07.smc"}) {
        EXPECT_FALSE(parse_backup_name(name).has_value()) << name;
    }
}

// The folder's name keeps the image's extension, and a set folder replaces only the parent:
// "/hacks" becomes "/keep".
TEST(BackupFolderTest, lies_beside_the_image_unless_another_folder_is_set) {
    EXPECT_EQ(backup_folder("/hacks/cave.smc", {.keep = 5, .folder = {}}), fs::path("/hacks/cave.smc.backups"));
    EXPECT_EQ(backup_folder("/hacks/cave.smc", {.keep = 5, .folder = "/keep"}), fs::path("/keep/cave.smc.backups"));
}

class KeepBackupTest : public IoTest {
protected:
    // Only names the folder. Nothing in the fixture creates it, so keep_backup has to.
    fs::path backups() const { return folder / "cave.smc.backups"; }

    static BackupTime at_second(int second) { return {2026, 12, 25, 14, 3, second}; }
};

// The backup shares the image's inode at first. It keeps the old bytes only because replace_file
// puts a new file under the image's name; writing in place would change both.
TEST_F(KeepBackupTest, a_backup_is_a_link_that_keeps_the_old_bytes_when_the_file_is_replaced) {
    const fs::path image = write_file("cave.smc", patterned_bytes(4096, 1));
    const KeptBackup kept = keep_backup(image, backups(), kChristmas);
    ASSERT_TRUE(kept.kept()) << std::strerror(kept.system_error);
    EXPECT_FALSE(kept.copied);
    EXPECT_EQ(kept.path, backups() / "2026-12-25T14-03-07.smc");
    EXPECT_EQ(status_of(kept.path).st_ino, status_of(image).st_ino);

    ASSERT_TRUE(replace_file(image, patterned_bytes(4096, 2)).written());
    EXPECT_EQ(file_bytes(kept.path), patterned_bytes(4096, 1));
    EXPECT_EQ(file_bytes(image), patterned_bytes(4096, 2));
}

TEST_F(KeepBackupTest, backups_within_one_second_get_their_own_names) {
    const fs::path image = write_file("cave.smc", patterned_bytes(64));
    ASSERT_TRUE(keep_backup(image, backups(), kChristmas).kept());
    const KeptBackup second = keep_backup(image, backups(), kChristmas);
    ASSERT_TRUE(second.kept());
    EXPECT_EQ(second.path.filename(), "2026-12-25T14-03-07-2.smc");
    // The listing runs from oldest to newest, so the second backup is at index 1.
    const std::vector<Backup> listed = list_backups(backups());
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[1].path, second.path);
}

// Three backups take no suffix, "-2" and "-3", and the limit of 2 removes the first. The next must
// become "-4": reusing the freed name would sort it as the oldest, and the following clean-up
// would delete the newest backup.
TEST_F(KeepBackupTest, a_backup_made_after_the_oldest_of_its_second_was_removed_is_still_the_newest) {
    const fs::path image = write_file("cave.smc", patterned_bytes(64));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(keep_backup(image, backups(), kChristmas).kept());
    remove_old_backups(backups(), 2);
    const KeptBackup newest = keep_backup(image, backups(), kChristmas);
    remove_old_backups(backups(), 2);
    const std::vector<Backup> listed = list_backups(backups());
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed.back().path, newest.path);
    EXPECT_EQ(newest.path.filename(), "2026-12-25T14-03-07-4.smc");
}

// Stands in for the link call and fails as the system does across file systems, with errno set
// before -1 is returned. This reaches the copying path without a second mount.
int link_across_file_systems(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

TEST_F(KeepBackupTest, on_another_file_system_the_file_is_copied_whole) {
    const fs::path image = write_file("cave.smc", patterned_bytes(100000, 3));
    const KeptBackup kept = keep_backup(image, backups(), kChristmas, link_across_file_systems);
    ASSERT_TRUE(kept.kept()) << std::strerror(kept.system_error);
    EXPECT_TRUE(kept.copied);
    EXPECT_NE(status_of(kept.path).st_ino, status_of(image).st_ino);
    EXPECT_EQ(file_bytes(kept.path), patterned_bytes(100000, 3));
    // Nothing but the finished copy is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(backups()), fs::directory_iterator()), 1);
}

// A regular file stands where a parent folder is needed, so creation fails whatever rights the
// user running the test has.
TEST_F(KeepBackupTest, a_folder_that_cannot_be_made_keeps_nothing_and_says_why) {
    const fs::path image = write_file("cave.smc", patterned_bytes(64));
    write_file("blocked", {1});
    const KeptBackup kept = keep_backup(image, folder / "blocked" / "cave.smc.backups", kChristmas);
    EXPECT_FALSE(kept.kept());
    EXPECT_NE(kept.system_error, 0);
}

TEST_F(KeepBackupTest, a_withdrawn_backup_is_gone_and_the_file_stays) {
    const fs::path image = write_file("cave.smc", patterned_bytes(64));
    const KeptBackup kept = keep_backup(image, backups(), kChristmas);
    withdraw_backup(kept);
    EXPECT_FALSE(fs::exists(kept.path));
    EXPECT_EQ(file_bytes(image), patterned_bytes(64));
}

// Backups are made at seconds 0 to backups_made - 1, so a second identifies each one.
struct LimitCase {
    const char* name;
    int backups_made;
    int keep;
    int first_second_left;  // the oldest backup that remains, by its second
    int left;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// KeepBackupTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BackupLimitTest : public KeepBackupTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(BackupLimitTest, the_oldest_go_first) {
    const LimitCase& c = GetParam();
    const fs::path image = write_file("cave.smc", patterned_bytes(64));
    // Made newest first, so that the order comes from the names and not from when they were made.
    for (int second = c.backups_made - 1; second >= 0; --second) {
        ASSERT_TRUE(keep_backup(image, backups(), at_second(second)).kept());
    }
    write_file("cave.smc.backups/notes.txt", {1, 2, 3});
    remove_old_backups(backups(), c.keep);
    const std::vector<Backup> left = list_backups(backups());
    ASSERT_EQ(static_cast<int>(left.size()), c.left);
    // front() and back() need a non-empty vector, so the case that keeps none ends with the size
    // check.
    if (c.left > 0) {
        EXPECT_EQ(left.front().time, at_second(c.first_second_left));
        EXPECT_EQ(left.back().time, at_second(c.backups_made - 1));
    }
    EXPECT_TRUE(fs::exists(backups() / "notes.txt")) << "a file that is no backup stays";
}

// With seven made and five kept, seconds 0 and 1 go and second 2 is the oldest left.
INSTANTIATE_TEST_SUITE_P(Limits, BackupLimitTest,
                         ::testing::Values(LimitCase{"fewer_than_the_limit", 3, 5, 0, 3},
                                           LimitCase{"exactly_the_limit", 5, 5, 0, 5},
                                           LimitCase{"two_over_the_limit", 7, 5, 2, 5},
                                           LimitCase{"limit_of_one", 4, 1, 3, 1}, LimitCase{"none_kept", 3, 0, 0, 0}));

TEST_F(KeepBackupTest, a_missing_folder_lists_no_backups) { EXPECT_TRUE(list_backups(backups()).empty()); }

}  // namespace
}  // namespace tessaloon::io
