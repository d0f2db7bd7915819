/*
 * Checks that a resave does not silently destroy data: bytes that no pointer leads to are refused
 * unless a flag allows it, and replaced outputs are kept as backups only on request. The tests
 * build a synthetic image, run the command line program on it, and judge the exit status, the
 * messages and the files left in the folder. The first test needs an image altered by hand, which
 * the fixture prepares; the second uses the synthetic image as built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "io/backups.hpp"
#include "rom/address.hpp"
#include "rom/game_tables.hpp"
#include "support/synthetic_rom.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;

constexpr int kRelocatedTileset = 11;
// Far enough on that the moved streams do not reach back to where they were.
constexpr std::uint32_t kMovedBy = 0x20000;

class SaveSafetyTest : public CliTest {
protected:
    // An image whose relocated tileset's streams were moved on by another tool: the bytes at the
    // relocation area's start are an old stream that nothing points to, which resave would
    // overwrite.
    void write_image_with_foreign_bytes(const std::string& name) {
        std::vector<std::uint8_t> bytes = testing::build_synthetic_rom({.relocated_tileset = kRelocatedTileset}).bytes;
        const std::uint32_t start = rom::kRelocationAreaStart.value;
        // The source and target ranges touch but do not overlap. The image must reach at least 2 *
        // kMovedBy bytes past start. The old copy stays in place and becomes the foreign data.
        std::copy_n(bytes.begin() + start, kMovedBy, bytes.begin() + start + kMovedBy);
        for (const rom::FileOffset table : {rom::kGraphicsPointerTable, rom::kArrangementPointerTable}) {
            // Table entries are four bytes wide, so tileset 11 has its pointer 44 bytes into each
            // table.
            const std::uint32_t at = table.value + 4 * kRelocatedTileset;
            std::uint32_t pointer = 0;
            // Pointers are stored lowest byte first. Adding 0x20000 raises the third byte by 2: 00
            // 10 20 00 reads as 0x201000, becomes 0x221000 and is written back as 00 10 22 00.
            for (int i = 0; i < 4; ++i) pointer |= std::uint32_t{bytes[at + i]} << (8 * i);
            pointer += kMovedBy;
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(pointer >> (8 * i));
        }
        write_bytes(name, bytes);
    }
};

TEST_F(SaveSafetyTest, ResaveRefusesToOverwriteForeignBytesUnlessTold) {
    write_image_with_foreign_bytes("in.smc");
    const ProgramRun refused = run_tiles({"resave", path("in.smc"), path("out.smc")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("The save would overwrite "));
    EXPECT_THAT(refused.err, HasSubstr(" bytes at 3A0200\u2013"));
    EXPECT_THAT(refused.err, HasSubstr("that no table of this image points to (another tool's data, or streams of an "
                                       "older save?). Nothing was saved. Give --overwrite-foreign to overwrite them."));
    // The refusal must come before any output is created, so not even a partial out.smc may
    // remain.
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc"}));

    const ProgramRun overwritten = run_tiles({"resave", "--overwrite-foreign", path("in.smc"), path("out.smc")});
    EXPECT_EQ(overwritten.status, 0) << overwritten.err;
    EXPECT_THAT(overwritten.out, HasSubstr("\nThe save overwrote "));
}

TEST_F(SaveSafetyTest, ResaveKeepsBackupsOnlyWhenAsked) {
    testing::build_synthetic_rom({.relocated_tileset = kRelocatedTileset}).write_to(folder / "in.smc");
    ASSERT_EQ(run_tiles({"resave", path("in.smc"), path("out.smc")}).status, 0);
    // The second run replaces an existing out.smc, which is the case where a backup could have
    // been made.
    ASSERT_EQ(run_tiles({"resave", path("in.smc"), path("out.smc")}).status, 0);
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc", "out.smc"})) << "none by default";

    // The input never changes, so this output is what each later resave has to produce again.
    const std::vector<std::uint8_t> replaced = read_bytes("out.smc");
    for (int run = 0; run < 3; ++run) {
        // Marks each old output with its run number. Three are replaced but two backups are
        // allowed, so the one marked 0 must be dropped and those marked 1 and 2 remain.
        write_bytes("out.smc", {'o', 'l', 'd', static_cast<std::uint8_t>(run)});
        ASSERT_EQ(run_tiles({"resave", "--backups", "2", path("in.smc"), path("out.smc")}).status, 0);
    }
    // Oldest first by the times and sequence numbers their names carry.
    const std::vector<io::Backup> backups = io::list_backups(folder / "out.smc.backups");
    ASSERT_EQ(backups.size(), 2U);
    EXPECT_EQ(testing::file_bytes(backups[0].path), (std::vector<std::uint8_t>{'o', 'l', 'd', 1}));
    EXPECT_EQ(testing::file_bytes(backups[1].path), (std::vector<std::uint8_t>{'o', 'l', 'd', 2}));
    EXPECT_EQ(read_bytes("out.smc"), replaced);
}

}  // namespace
}  // namespace tessaloon::cli
