#include <gtest/gtest.h>

#include <algorithm>

#include "io/backups.hpp"
#include "rom/game_tables.hpp"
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
