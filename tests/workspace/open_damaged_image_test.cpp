/*
 * Checks that opening a damaged or unreadable image is refused with the right outcome and message
 * and leaves the editor's work alone. RefusedOpenTest puts an editor in the middle of an edit,
 * StateSnapshot copies its state, and after the refused open the snapshot is compared with the
 * editor. The damaged images come from functions in the case table, which either build a broken
 * synthetic image or overwrite one pointer in a sound one. The last two tests start without such
 * work: one refuses a first open, the other accepts an odd but harmless entry.
 */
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
using tessaloon::testing::SyntheticRom;

// What a refused open must leave exactly as it was.
struct StateSnapshot {
    // The image and the workspace are full copies owned by the snapshot, so nothing the open does
    // to the editor can reach them.
    std::unique_ptr<rom::RomImage> image;
    std::unique_ptr<Workspace> workspace;
    Selection selection;
    WorkingPalette working_palette;
    int undo_records = 0;
    UndoRecord newest_record;
    bool unsaved_changes = false;

    // Must run after the editor has its work and before the open under test. The history is
    // represented by its length and newest record only.
    explicit StateSnapshot(const EditorState& state)
        : image(std::make_unique<rom::RomImage>(state.image)),
          workspace(std::make_unique<Workspace>(state.workspace)),
          selection(state.selection),
          working_palette(state.working_palette),
          undo_records(state.undo_history.size()),
          newest_record(state.undo_history.newest()),
          unsaved_changes(state.unsaved_changes) {}

    // Changes nothing in the snapshot, so one snapshot can be checked after several opens in a
    // row.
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
            // Fatal because the loop below uses this count to index both catalogues. On a mismatch
            // it leaves the method, and the checks after it are not made.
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
        // The record is pushed by hand and matches no real edit; it is only there to be compared,
        // not undone.
        state->undo_history.push(ActionKind::paint, {.tileset = 2, .item = 1, .old_value = 3, .kind = UndoKind::pixel},
                                 true);
        state->unsaved_changes = true;
        state->selection.tileset = TilesetNumber{6};
        state->selection.tile = TileNumber{17};
        state->working_palette.colours[3] = DisplayColour{0x00F8F8F8};
    }
};

// The bytes of the image a case opens, made from the sound image or without it.
using MakeImage = std::function<std::vector<std::uint8_t>(const SyntheticRom& sound)>;

MakeImage built_with(RomDamage damage, ImageSize size = ImageSize::four_megabytes) {
    // Captures by value because the function is called long after the arguments of built_with are
    // gone. The sound image is ignored.
    return [=](const SyntheticRom&) { return build_synthetic_rom({.size = size, .seed = 11, .damage = damage}).bytes; };
}

// The sound image with entry `index` of a pointer table set to `value`.
MakeImage sound_with_pointer(rom::FileOffset table, int index, std::uint32_t value) {
    return [=](const SyntheticRom& sound) {
        // Works on a copy, since the sound image is passed in as const and only the result may be
        // damaged.
        std::vector<std::uint8_t> bytes = sound.bytes;
        for (std::uint32_t i = 0; i < rom::kPointerSize; ++i) {
            // Stores the value lowest byte first: 0x00BFFDFF puts FF, FD and BF in the first three
            // bytes of the entry.
            bytes[table.value + std::uint32_t(index * rom::kPointerSize) + i] = std::uint8_t(value >> (8 * i));
        }
        return bytes;
    };
}

// The message is the whole text expected, not a part of it, so a change of wording in
// open_failure_message has to be made here too.
struct RefusedOpenCase {
    const char* name;
    MakeImage image;
    OpenOutcome outcome;
    const char* message;
};

void PrintTo(const RefusedOpenCase& test, std::ostream* out) { *out << test.name; }

class DamagedImageTest : public RefusedOpenTest, public ::testing::WithParamInterface<RefusedOpenCase> {};

TEST_P(DamagedImageTest, IsRefusedWithItsMessageAndChangesNothing) {
    const RefusedOpenCase& c = GetParam();
    start_working();
    // The snapshot comes after start_working, otherwise the edits themselves would count as
    // changes made by the open.
    const StateSnapshot before(*state);

    const OpenResult result = open_rom_image(*state, write_file(c.image(sound_rom()), "damaged.smc"));

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(open_failure_message(result), c.message);
    before.expect_unchanged(*state);
}

// Damage in a table names the entry at fault, while all stream damage shares one message. Tileset
// numbers run from 0 to 19, which is why 20 is refused. In the last case pointer 10 is the one
// changed, yet the group reported is 9.
INSTANTIATE_TEST_SUITE_P(
    EachDamage, DamagedImageTest,
    ::testing::Values(
        RefusedOpenCase{"GraphicsPointerOutside", built_with(RomDamage::graphics_pointer_outside),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: graphics pointer 5 points outside the image."},
        RefusedOpenCase{"GraphicsStreamOneByteShort", built_with(RomDamage::graphics_stream_one_byte_short),
                        OpenOutcome::bad_stream, "Bad compressed data"},
        RefusedOpenCase{"StreamWithoutEndMarker", built_with(RomDamage::stream_without_end_marker),
                        OpenOutcome::bad_stream, "Bad compressed data"},
        RefusedOpenCase{"StreamWithoutEndMarkerIntoTheExpansion",
                        built_with(RomDamage::stream_without_end_marker, ImageSize::three_megabytes),
                        OpenOutcome::bad_stream, "Bad compressed data"},
        RefusedOpenCase{"PropertyListRunsOffTheEnd", built_with(RomDamage::property_list_runs_off_end),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: property list 5 runs past the end of the image."},
        RefusedOpenCase{"PaletteGroupNamesTileset20", built_with(RomDamage::palette_group_names_tileset_20),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: palette group 9 names tileset 20, but there are only 20."},
        RefusedOpenCase{"SixtyOnePalettesForOneTileset", built_with(RomDamage::too_many_palettes),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: tileset 13 is given more than 60 palettes (at palette group 31)."},
        RefusedOpenCase{"ArrangementPointerZero", sound_with_pointer(rom::kArrangementPointerTable, 2, 0),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: arrangement pointer 2 points outside the image."},
        RefusedOpenCase{"GraphicsPointerPastTheLastBank",
                        sound_with_pointer(rom::kGraphicsPointerTable, 19, 0x01000000), OpenOutcome::damaged_table,
                        "The ROM image is damaged: graphics pointer 19 points outside the image."},
        RefusedOpenCase{"PropertyListPointerBelowTheFirstBank",
                        sound_with_pointer(rom::kPropertyListPointerTable, 0, 0x00BFFDFF), OpenOutcome::damaged_table,
                        "The ROM image is damaged: property list pointer 0 points outside the image."},
        RefusedOpenCase{"PalettePointerOutside", sound_with_pointer(rom::kPalettePointerTable, 31, 0x00100000),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: palette pointer 31 points outside the image."},
        RefusedOpenCase{"PaletteGroupRunningPastTheEnd", sound_with_pointer(rom::kPalettePointerTable, 10, 0x7F000000),
                        OpenOutcome::damaged_table,
                        "The ROM image is damaged: palette group 9 runs past the end of the image."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(RefusedOpenTest, AFileThatCannotBeReadIsReportedWithItsReason) {
    start_working();
    const StateSnapshot before(*state);
    // A directory with an image's name exists but cannot be read as a file, so it fails with a
    // different error than the missing one.
    std::filesystem::create_directory(folder / "folder.smc");

    const struct {
        std::filesystem::path path;
        int error;
    } cases[] = {{folder / "missing.smc", ENOENT}, {folder / "folder.smc", EISDIR}};
    for (const auto& c : cases) {
        const OpenResult result = open_rom_image(*state, c.path);
        EXPECT_EQ(result.outcome, OpenOutcome::cannot_open);
        EXPECT_EQ(result.read_failure.system_error, c.error);
        // The message is the same for both files; what tells them apart is the system error kept
        // in read_failure.
        EXPECT_EQ(open_failure_message(result), "rb");
        before.expect_unchanged(*state);
    }
}

TEST_F(OpenSaveTest, ARefusedFirstOpenLeavesTheImageUnloaded) {
    const auto rom = build_synthetic_rom({.seed = 4, .damage = RomDamage::graphics_stream_one_byte_short});
    EXPECT_EQ(open_rom_image(*state, write_rom(rom)).outcome, OpenOutcome::bad_stream);
    EXPECT_FALSE(state->workspace.rom_loaded);
    // The damage shows only when a stream is decompressed, after the file has been read. An image
    // still all zeros therefore means that the bytes read did not go into the editor before the
    // checks were done.
    EXPECT_TRUE(std::ranges::all_of(state->image.bytes(), [](std::uint8_t b) { return b == 0; }));
}

// Groups without palettes name nothing the catalogue would list, whatever their table entry says.
TEST_F(OpenSaveTest, IgnoresTheTilesetNumberOfAGroupWithoutPalettes) {
    std::vector<std::uint8_t> bytes = sound_rom().bytes;
    // 0xEE is 238, far above the last tileset number 19. In a group with palettes a number out of
    // range is refused, as the case with tileset 20 shows.
    bytes[rom::kPaletteGroupTable.value + tessaloon::testing::kEmptyPaletteGroup * rom::kPaletteGroupEntrySize] = 0xEE;
    EXPECT_EQ(open_rom_image(*state, write_file(bytes)).outcome, OpenOutcome::loaded);
}

}  // namespace
}  // namespace tessaloon::workspace
