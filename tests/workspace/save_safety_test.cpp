#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>
#include <span>

#include "io/backups.hpp"
#include "rom/game_tables.hpp"
#include "support/child_process.hpp"
#include "support/memory_limit.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::build_synthetic_rom;
using tessaloon::testing::ImageSize;

constexpr rom::FileOffset kForeignStart{0x3A0300};
constexpr std::uint32_t kForeignLength = 0x100;

// Saves over an existing image: the backups they keep and the foreign bytes they refuse.
class SaveSafetyTest : public OpenSaveTest {
protected:
    std::filesystem::path image;

    void SetUp() override {
        image = write_rom(build_synthetic_rom({.size = ImageSize::three_megabytes}), "cave.smc");
        ASSERT_EQ(open_rom_image(*state, image).outcome, OpenOutcome::loaded);
    }

    void edit(std::uint8_t byte) {
        tileset(2).graphics[0] = byte;
        tileset(2).graphics_modified = true;
    }

    SaveResult save(int keep, bool overwrite_foreign = false) {
        return save_rom_image(*state, image,
                              SaveOptions{.compression = StreamCompression::greedy,
                                          .overwrite_foreign = overwrite_foreign,
                                          .backups = {.keep = keep, .folder = {}}});
    }

    std::vector<io::Backup> backups() const { return io::list_backups(folder / "cave.smc.backups"); }
};

TEST_F(SaveSafetyTest, each_save_keeps_the_file_it_replaces_up_to_the_limit) {
    std::vector<std::vector<std::uint8_t>> versions{file_bytes(image)};
    for (int i = 1; i <= 4; ++i) {
        edit(static_cast<std::uint8_t>(i));
        ASSERT_EQ(save(3).outcome, SaveOutcome::saved);
        versions.push_back(file_bytes(image));
    }
    const std::vector<io::Backup> kept = backups();
    ASSERT_EQ(kept.size(), 3U);
    // The newest backup is the version before the last save, the oldest kept three saves back.
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(file_bytes(kept[i].path), versions[i + 1]) << i;
}

TEST_F(SaveSafetyTest, a_save_that_changes_nothing_on_disk_keeps_no_backup) {
    edit(7);
    ASSERT_EQ(save(5).outcome, SaveOutcome::saved);
    ASSERT_EQ(save(5).outcome, SaveOutcome::saved);
    EXPECT_EQ(backups().size(), 1U);
}

TEST_F(SaveSafetyTest, no_backups_unless_asked_for) {
    edit(7);
    ASSERT_EQ(save(0).outcome, SaveOutcome::saved);
    EXPECT_FALSE(std::filesystem::exists(folder / "cave.smc.backups"));
}

TEST_F(SaveSafetyTest, a_backup_that_cannot_be_kept_does_not_stop_the_save_and_the_report_says_so) {
    ASSERT_TRUE(tessaloon::testing::write_file_bytes(folder / "cave.smc.backups", {1}));
    edit(7);
    const SaveResult result = save(5);
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_NE(result.backup_error, 0);
    EXPECT_NE(save_result_message(result, image).find("\nNo backup of the replaced file could be kept: "),
              std::string::npos);
}

// Takes all the memory the process may still have, in large blocks and then small ones, and
// gives back `spare` bytes of the small ones: what is left for the next steps is about that.
class Ballast {
public:
    explicit Ballast(std::size_t spare) {
        blocks_.reserve(kMostBlocks);
        take(kLargeBlock);
        take(kSmallBlock);
        for (std::size_t given = 0; given < spare && !blocks_.empty(); given += kSmallBlock) blocks_.pop_back();
    }

private:
    static constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
    static constexpr std::size_t kSmallBlock = 256;
    static constexpr std::size_t kMostBlocks = std::size_t{1} << 19;

    void take(std::size_t size) {
        try {
            while (blocks_.size() < kMostBlocks) blocks_.emplace_back(new char[size]);
        } catch (const std::bad_alloc&) {
        }
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
};

// Memory that runs out anywhere in a save over an image, as it can for the companion's resave
// under a tight address-space limit, either refuses the save for want of memory or lets it
// finish; no std::bad_alloc ends the process, and nothing is half done: the image on disk is
// the old one with no backup, or the new one with the old as its backup (or none, for want of
// memory, which the result says), and no temporary is left. The spares reach from none, where
// the save is refused, to more than it needs.
TEST_F(SaveSafetyTest, a_save_that_runs_out_of_memory_is_refused_whole_or_done_whole) {
    if (!testing::address_space_limits_bind()) GTEST_SKIP() << "the sanitizers reserve the address space themselves";
    const std::vector<std::uint8_t> old_bytes = file_bytes(image);
    edit(7);
    const std::filesystem::path expected_path = folder / "expected.smc";
    // Saved in a child, so that this state stays unsaved for the saves below.
    const auto expected_saved = testing::run_in_child(
        [] { return true; },
        [&] {
            const bool saved = save_rom_image(*state, expected_path).outcome == SaveOutcome::saved;
            return std::vector<std::byte>(saved ? 1 : 0);
        });
    ASSERT_TRUE(expected_saved && expected_saved->size() == 1);
    const std::vector<std::uint8_t> new_bytes = file_bytes(expected_path);
    std::filesystem::remove(expected_path);
    ASSERT_NE(new_bytes, old_bytes);

    constexpr std::size_t kHeadroom = std::size_t{64} << 20;
    const std::size_t spares[] = {0, 1 << 10, 4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20, 32 << 20};
    std::set<std::string> verdicts;
    for (const std::size_t spare : spares) {
        SCOPED_TRACE(std::to_string(spare) + " bytes to spare");
        ASSERT_TRUE(tessaloon::testing::write_file_bytes(image, old_bytes));
        std::filesystem::remove_all(folder / "cave.smc.backups");
        const auto verdict = testing::run_with_memory_headroom(kHeadroom, [&]() -> std::string {
            SaveResult result;
            {
                const Ballast ballast(spare);
                result = save(2);
            }
            const bool written_off =
                result.outcome == SaveOutcome::cannot_create || result.outcome == SaveOutcome::write_failed;
            if (result.outcome == SaveOutcome::saved && result.backup_error == 0) return "saved";
            if (result.outcome == SaveOutcome::saved && result.backup_error == ENOMEM) return "saved without a backup";
            if (written_off && result.system_error == ENOMEM) return "not enough memory";
            return "something else: " + save_result_message(result, image);
        });
        ASSERT_TRUE(verdict) << "the save ended the process";
        verdicts.insert(*verdict);
        if (*verdict == "saved") {
            EXPECT_EQ(file_bytes(image), new_bytes);
            ASSERT_EQ(backups().size(), 1U);
            EXPECT_EQ(file_bytes(backups()[0].path), old_bytes);
        } else if (*verdict == "saved without a backup") {
            EXPECT_EQ(file_bytes(image), new_bytes);
            EXPECT_TRUE(backups().empty());
        } else {
            EXPECT_EQ(*verdict, "not enough memory");
            EXPECT_EQ(file_bytes(image), old_bytes);
            EXPECT_TRUE(backups().empty());
        }
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            left.push_back(entry.path().filename());
        std::erase(left, "cave.smc.backups");
        EXPECT_EQ(left, std::vector<std::string>{"cave.smc"});
    }
    EXPECT_TRUE(verdicts.contains("not enough memory"));
    EXPECT_TRUE(verdicts.contains("saved"));
}

TEST_F(SaveSafetyTest, foreign_bytes_are_overwritten_only_when_allowed) {
    std::fill_n(state->image.bytes().begin() + kForeignStart.value, kForeignLength, 0x5C);
    edit(7);
    const std::vector<std::uint8_t> before = file_bytes(image);
    const rom::HiromAddress pointer_before = state->image.pointer(rom::kGraphicsPointerTable, 2);

    const SaveResult refused = save(5);
    ASSERT_EQ(refused.outcome, SaveOutcome::foreign_data);
    EXPECT_EQ(refused.foreign.count, kForeignLength);
    EXPECT_EQ(refused.foreign.first, kForeignStart);
    EXPECT_EQ(save_result_message(refused, image),
              "The save would overwrite 256 bytes at 3A0300\u20133A03FF that no table of this image points to "
              "(another tool's data, or streams of an older save?). Nothing was saved.");
    EXPECT_EQ(file_bytes(image), before);
    EXPECT_TRUE(backups().empty());
    EXPECT_EQ(state->image.pointer(rom::kGraphicsPointerTable, 2), pointer_before) << "the image in memory changed";

    const SaveResult saved = save(5, true);
    ASSERT_EQ(saved.outcome, SaveOutcome::saved);
    EXPECT_NE(save_result_message(saved, image)
                  .find("\nThe save overwrote 256 bytes at 3A0300\u20133A03FF that no table of the image pointed to."),
              std::string::npos);
    EXPECT_NE(file_bytes(image), before);
}

TEST_F(SaveSafetyTest, foreign_bytes_past_the_new_streams_are_left_and_do_not_stop_the_save) {
    constexpr rom::FileOffset kFarAway{0x3F0000};
    std::fill_n(state->image.bytes().begin() + kFarAway.value, kForeignLength, 0x5C);
    edit(7);
    const SaveResult result = save(5);
    ASSERT_EQ(result.outcome, SaveOutcome::saved);
    EXPECT_FALSE(result.foreign.found());
    const std::vector<std::uint8_t> saved = file_bytes(image);
    EXPECT_TRUE(std::all_of(saved.begin() + kFarAway.value, saved.begin() + kFarAway.value + kForeignLength,
                            [](std::uint8_t b) { return b == 0x5C; }));
}

}  // namespace
}  // namespace tessaloon::workspace
