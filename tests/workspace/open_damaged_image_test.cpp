#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include "rom/game_tables.hpp"
#include "workspace/open_save_fixture.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::build_synthetic_rom;
using tessaloon::testing::ImageSize;
using tessaloon::testing::RomDamage;

// What a refused open must leave exactly as it was.
struct StateSnapshot {
    std::unique_ptr<rom::RomImage> image;
    std::unique_ptr<Workspace> workspace;
    Selection selection;
    WorkingPalette working_palette;
    int undo_records = 0;
    UndoRecord newest_record;
    bool unsaved_changes = false;

    explicit StateSnapshot(const EditorState& state)
        : image(std::make_unique<rom::RomImage>(state.image)),
          workspace(std::make_unique<Workspace>(state.workspace)),
          selection(state.selection),
          working_palette(state.working_palette),
          undo_records(state.undo_history.size()),
          newest_record(state.undo_history.newest()),
          unsaved_changes(state.unsaved_changes) {}

    void expect_unchanged(const EditorState& state) const {
        EXPECT_TRUE(std::ranges::equal(state.image.bytes(), image->bytes()));
        EXPECT_EQ(state.workspace.rom_loaded, workspace->rom_loaded);
        for (std::size_t t = 0; t < kTilesetCount; ++t) {
            const Tileset& now = state.workspace.tilesets[t];
            const Tileset& then = workspace->tilesets[t];
            EXPECT_EQ(now.graphics, then.graphics) << t;
            EXPECT_EQ(now.arrangements, then.arrangements) << t;
            EXPECT_EQ(now.properties, then.properties) << t;
            EXPECT_EQ(now.graphics_modified, then.graphics_modified) << t;
            EXPECT_EQ(now.arrangements_modified, then.arrangements_modified) << t;
            ASSERT_EQ(now.catalogue.count, then.catalogue.count) << t;
            for (int i = 0; i < now.catalogue.count; ++i) {
                EXPECT_EQ(now.catalogue.entries[std::size_t(i)].offset, then.catalogue.entries[std::size_t(i)].offset);
            }
        }
        EXPECT_EQ(state.selection.tileset, selection.tileset);
        EXPECT_EQ(state.selection.tile, selection.tile);
        EXPECT_EQ(state.selection.palette_entry, selection.palette_entry);
        EXPECT_EQ(state.working_palette.colours, working_palette.colours);
        EXPECT_EQ(state.undo_history.size(), undo_records);
        EXPECT_EQ(state.undo_history.newest(), newest_record);
        EXPECT_EQ(state.unsaved_changes, unsaved_changes);
    }
};

class RefusedOpenTest : public OpenSaveTest {
protected:
    // An editor in the middle of work on the sound image.
    void start_working() {
        open_sound_rom();
        tileset(2).graphics[5] ^= 0xFF;
        tileset(2).graphics_modified = true;
        state->undo_history.push(ActionKind::paint, {.tileset = 2, .item = 1, .old_value = 3, .kind = UndoKind::pixel},
                                 true);
        state->unsaved_changes = true;
        state->selection.tileset = TilesetNumber{6};
        state->selection.tile = TileNumber{17};
        state->working_palette.colours[3] = DisplayColour{0x00F8F8F8};
    }
};

struct DamageCase {
    const char* name;
    RomDamage damage;
    ImageSize size;
    OpenOutcome outcome;
    const char* message;
};

class DamagedImageTest : public RefusedOpenTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedImageTest, IsRefusedWithItsMessageAndChangesNothing) {
    const DamageCase& c = GetParam();
    start_working();
    const StateSnapshot before(*state);

    const auto rom = build_synthetic_rom({.size = c.size, .seed = 11, .damage = c.damage});
    const OpenResult result = open_rom_image(*state, write_rom(rom, "damaged.smc"));

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(open_failure_message(result), c.message);
    before.expect_unchanged(*state);
}

INSTANTIATE_TEST_SUITE_P(
    EachDamage, DamagedImageTest,
    ::testing::Values(
        DamageCase{"GraphicsPointerOutside", RomDamage::graphics_pointer_outside, ImageSize::four_megabytes,
                   OpenOutcome::damaged_table,
                   "The ROM image is damaged: graphics pointer 5 points outside the image."},
        DamageCase{"GraphicsStreamOneByteShort", RomDamage::graphics_stream_one_byte_short, ImageSize::four_megabytes,
                   OpenOutcome::bad_stream, "Bad compressed data"},
        DamageCase{"StreamWithoutEndMarker", RomDamage::stream_without_end_marker, ImageSize::four_megabytes,
                   OpenOutcome::bad_stream, "Bad compressed data"},
        DamageCase{"StreamWithoutEndMarkerIntoTheExpansion", RomDamage::stream_without_end_marker,
                   ImageSize::three_megabytes, OpenOutcome::bad_stream, "Bad compressed data"},
        DamageCase{"PropertyListRunsOffTheEnd", RomDamage::property_list_runs_off_end, ImageSize::four_megabytes,
                   OpenOutcome::damaged_table,
                   "The ROM image is damaged: property list 5 runs past the end of the image."},
        DamageCase{"PaletteGroupNamesTileset20", RomDamage::palette_group_names_tileset_20, ImageSize::four_megabytes,
                   OpenOutcome::damaged_table,
                   "The ROM image is damaged: palette group 9 names tileset 20, but there are only 20."},
        DamageCase{"SixtyOnePalettesForOneTileset", RomDamage::too_many_palettes, ImageSize::four_megabytes,
                   OpenOutcome::damaged_table,
                   "The ROM image is damaged: tileset 13 is given more than 60 palettes (at palette group 31)."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

void put_pointer(std::vector<std::uint8_t>& bytes, rom::FileOffset table, int index, std::uint32_t value) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        bytes[table.value + std::uint32_t(index * rom::kPointerSize) + i] = std::uint8_t(value >> (8 * i));
    }
}

struct PatchCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> patch;
    const char* message;
};

class PatchedTableTest : public RefusedOpenTest, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(PatchedTableTest, NamesTheDamagedTableEntry) {
    start_working();
    const StateSnapshot before(*state);
    std::vector<std::uint8_t> bytes = sound_rom().bytes;
    GetParam().patch(bytes);

    const OpenResult result = open_rom_image(*state, write_file(bytes, "patched.smc"));

    EXPECT_EQ(result.outcome, OpenOutcome::damaged_table);
    EXPECT_EQ(open_failure_message(result), GetParam().message);
    before.expect_unchanged(*state);
}

INSTANTIATE_TEST_SUITE_P(
    EachTable, PatchedTableTest,
    ::testing::Values(PatchCase{"ArrangementPointerZero",
                                [](auto& b) { put_pointer(b, rom::kArrangementPointerTable, 2, 0); },
                                "The ROM image is damaged: arrangement pointer 2 points outside the image."},
                      PatchCase{"GraphicsPointerPastTheLastBank",
                                [](auto& b) { put_pointer(b, rom::kGraphicsPointerTable, 19, 0x01000000); },
                                "The ROM image is damaged: graphics pointer 19 points outside the image."},
                      PatchCase{"PropertyListPointerBelowTheFirstBank",
                                [](auto& b) { put_pointer(b, rom::kPropertyListPointerTable, 0, 0x00BFFDFF); },
                                "The ROM image is damaged: property list pointer 0 points outside the image."},
                      PatchCase{"PalettePointerOutside",
                                [](auto& b) { put_pointer(b, rom::kPalettePointerTable, 31, 0x00100000); },
                                "The ROM image is damaged: palette pointer 31 points outside the image."},
                      PatchCase{"PaletteGroupRunningPastTheEnd",
                                [](auto& b) { put_pointer(b, rom::kPalettePointerTable, 10, 0x7F000000); },
                                "The ROM image is damaged: palette group 9 runs past the end of the image."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(RefusedOpenTest, AFileThatCannotBeReadIsReportedWithItsReason) {
    start_working();
    const StateSnapshot before(*state);
    std::filesystem::create_directory(folder / "folder.smc");

    const struct {
        std::filesystem::path path;
        int error;
    } cases[] = {{folder / "missing.smc", ENOENT}, {folder / "folder.smc", EISDIR}};
    for (const auto& c : cases) {
        const OpenResult result = open_rom_image(*state, c.path);
        EXPECT_EQ(result.outcome, OpenOutcome::cannot_open);
        EXPECT_EQ(result.system_error, c.error);
        EXPECT_EQ(open_failure_message(result), "rb");
        before.expect_unchanged(*state);
    }
}

TEST_F(OpenSaveTest, ARefusedFirstOpenLeavesTheImageUnloaded) {
    const auto rom = build_synthetic_rom({.seed = 4, .damage = RomDamage::graphics_stream_one_byte_short});
    EXPECT_EQ(open_rom_image(*state, write_rom(rom)).outcome, OpenOutcome::bad_stream);
    EXPECT_FALSE(state->workspace.rom_loaded);
    EXPECT_TRUE(std::ranges::all_of(state->image.bytes(), [](std::uint8_t b) { return b == 0; }));
}

// Groups without palettes name nothing the catalogue would list, whatever their table entry says.
TEST_F(OpenSaveTest, IgnoresTheTilesetNumberOfAGroupWithoutPalettes) {
    std::vector<std::uint8_t> bytes = sound_rom().bytes;
    bytes[rom::kPaletteGroupTable.value + tessaloon::testing::kEmptyPaletteGroup * rom::kPaletteGroupEntrySize] = 0xEE;
    EXPECT_EQ(open_rom_image(*state, write_file(bytes)).outcome, OpenOutcome::loaded);
}

}  // namespace
}  // namespace tessaloon::workspace
