/*
 * Builds synthetic ROM images with known contents, writes each to a scratch file, opens it with
 * open_rom_image and compares the resulting editor state with what the builder put in. Tilesets
 * and palette catalogues go through two shared helpers; the tests then vary the image size, the
 * place of a stream or the state left by earlier work. The workspace is compared only after a
 * successful open, since the expectations describe a loaded state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "workspace/open_save_fixture.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::build_synthetic_rom;
using tessaloon::testing::ImageSize;
using tessaloon::testing::SyntheticRom;

bool all_zero(std::span<const std::uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0; });
}

// A tileset's buffers can be longer than what the image stores, so the stored part must match and
// everything after it must be zero. The second half also catches bytes left over from an image
// opened before.
void expect_tileset_as_built(const Tileset& loaded, const tessaloon::testing::SyntheticTileset& built, int t) {
    SCOPED_TRACE("tileset " + std::to_string(t));
    const auto graphics = std::span<const std::uint8_t>(loaded.graphics);
    EXPECT_TRUE(std::ranges::equal(graphics.first(kGraphicsStreamLength), built.graphics));
    EXPECT_TRUE(all_zero(graphics.subspan(kGraphicsStreamLength)));

    const auto arrangements = std::span<const std::uint8_t>(loaded.arrangements);
    EXPECT_TRUE(std::ranges::equal(arrangements.first(built.arrangements.size()), built.arrangements));
    EXPECT_TRUE(all_zero(arrangements.subspan(built.arrangements.size())));

    // No zero tail is allowed for here: ranges::equal also fails when the two lengths differ.
    EXPECT_TRUE(std::ranges::equal(loaded.properties, built.properties));
}

void expect_catalogue_as_built(const PaletteCatalogue& loaded, const SyntheticRom& rom, int t) {
    SCOPED_TRACE("catalogue of tileset " + std::to_string(t));
    const auto expected = rom.catalogue_of(TilesetNumber{t});
    // The counts must agree before the loop indexes the loaded entries. A failed ASSERT leaves
    // only this helper, so the caller's loop still goes on to the next tileset.
    ASSERT_EQ(loaded.count, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded.entries[i].group, expected[i].group);
        EXPECT_EQ(loaded.entries[i].index, expected[i].index);
        EXPECT_EQ(loaded.entries[i].offset, expected[i].offset);
    }
}

TEST_F(OpenSaveTest, LoadsEveryTilesetPropertyBlockAndPaletteOfTheImage) {
    const SyntheticRom& rom = sound_rom();
    const OpenResult result = open_rom_image(*state, write_rom(rom));

    ASSERT_EQ(result.outcome, OpenOutcome::loaded);
    EXPECT_TRUE(state->workspace.rom_loaded);
    // A four-megabyte file is taken over as it is: the comparison fails on a changed byte and on a
    // different length.
    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), rom.bytes));
    for (int t = 0; t < kTilesetCount; ++t) {
        expect_tileset_as_built(tileset(t), rom.tilesets[std::size_t(t)], t);
        expect_catalogue_as_built(tileset(t).catalogue, rom, t);
        EXPECT_FALSE(tileset(t).graphics_modified);
        EXPECT_FALSE(tileset(t).arrangements_modified);
    }
}

TEST_F(OpenSaveTest, CataloguesGroupsBySizeSkippingEmptyOnesAndTheRestOfARaggedOne) {
    open_sound_rom();
    const auto groups = sound_rom().palette_groups;
    // Counts the entries of group g in the catalogue of the tileset that the group belongs to.
    // Only the first count entries are in use, so the search ends there and not at the end of the
    // container.
    const auto palettes_listed_for = [&](int g) {
        const PaletteCatalogue& catalogue = tileset(groups[std::size_t(g)].tileset).catalogue;
        return std::count_if(catalogue.entries.begin(), catalogue.entries.begin() + catalogue.count,
                             [g](const PaletteCatalogueEntry& e) { return e.group == g; });
    };
    EXPECT_EQ(palettes_listed_for(tessaloon::testing::kEmptyPaletteGroup), 0);
    // Two whole palettes and 16 bytes more. The 16 bytes do not make another palette, so the
    // catalogue lists two.
    EXPECT_EQ(groups[tessaloon::testing::kRaggedPaletteGroup].bytes, 2 * kPaletteBytes + 16);
    EXPECT_EQ(palettes_listed_for(tessaloon::testing::kRaggedPaletteGroup), 2);
    // Group 31 has no next pointer: its size runs to the end of the palette data.
    const auto& last = groups[rom::kPaletteGroupCount - 1];
    EXPECT_EQ(last.first + last.bytes, rom::to_file_offset(rom::kEndOfPaletteData));
    EXPECT_EQ(palettes_listed_for(rom::kPaletteGroupCount - 1), last.palettes);
}

TEST_F(OpenSaveTest, ExpandsAThreeMegabyteImageWithAPageMarkEvery256Bytes) {
    const SyntheticRom rom = build_synthetic_rom({.size = ImageSize::three_megabytes, .seed = 3});
    ASSERT_EQ(rom.bytes.size(), rom::kThreeMegabyteImageSize);
    ASSERT_EQ(open_rom_image(*state, write_rom(rom)).outcome, OpenOutcome::loaded);

    const auto image = state->image.bytes();
    // The file's own bytes stay unchanged at the front; the loop below checks what opening added
    // after them.
    EXPECT_TRUE(std::ranges::equal(image.first(rom::kThreeMegabyteImageSize), rom.bytes));
    int marks = 0;
    for (std::uint32_t at = rom::kExpansionAreaStart.value; at < rom::kRomImageSize; ++at) {
        // The last byte of each 256-byte page is 0x02 and the 255 before it are zero: an offset
        // ending in FF passes the test, one ending in 00 to FE does not.
        const std::uint8_t expected = (at & 0xFF) == 0xFF ? 0x02 : 0x00;
        // Records a failure only for a byte that differs, then goes on. std::hex stays in force
        // for the rest of the message, so the offset and the value are both printed in hex.
        if (image[at] != expected) ADD_FAILURE() << "byte " << std::hex << at << " is " << int(image[at]);
        marks += image[at] == 0x02;
    }
    // 4096 pages of 256 bytes are 1,048,576 bytes, the fourth megabyte that the file lacks.
    EXPECT_EQ(marks, 4096);
    for (int t = 0; t < kTilesetCount; ++t) expect_tileset_as_built(tileset(t), rom.tilesets[std::size_t(t)], t);
}

TEST_F(OpenSaveTest, FlagsTheStreamsAnEarlierSaveRelocated) {
    const SyntheticRom rom = build_synthetic_rom({.relocated_tileset = 7});
    ASSERT_EQ(open_rom_image(*state, write_rom(rom)).outcome, OpenOutcome::loaded);
    for (int t = 0; t < kTilesetCount; ++t) {
        // True for tileset 7 alone, so the test also fails if one relocated stream sets the flags
        // of other tilesets.
        EXPECT_EQ(tileset(t).graphics_modified, t == 7) << t;
        EXPECT_EQ(tileset(t).arrangements_modified, t == 7) << t;
    }
    // The moved streams must also be decoded from their new place, not just flagged.
    expect_tileset_as_built(tileset(7), rom.tilesets[7], 7);
}

// A copy of tileset 2's graphics stream placed at each address: only addresses past the
// game's original banks mark the graphics as relocated.
TEST_F(OpenSaveTest, MarksAStreamRelocatedOnlyWhenItsAddressLiesPastTheOriginalBanks) {
    const SyntheticRom& rom = sound_rom();
    rom::StreamEncoder encoder;
    std::vector<std::uint8_t> stream(rom::max_encoded_size(kGraphicsStreamLength));
    // encode fills the buffer and gives back the length it used. The buffer therefore starts at
    // the largest size a stream of this length can need and is cut to the real one afterwards.
    stream.resize(encoder.encode(rom.tilesets[2].graphics, stream));

    // The address of the first byte decides: a stream starting at 0xEFFFFF has all its other bytes
    // from 0xF00000 on and still counts as not relocated.
    const struct {
        std::uint32_t address;
        bool relocated;
    } cases[] = {{0xEFFFFF, false}, {0xF00000, true}, {0xFA0000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.address));
        // A fresh copy for each case, so that no stream or pointer from the case before remains in
        // the image.
        std::vector<std::uint8_t> bytes = rom.bytes;
        std::ranges::copy(stream, bytes.begin() + rom::to_file_offset(rom::HiromAddress{c.address}).value);
        const auto table = rom::kGraphicsPointerTable.value + 2 * rom::kPointerSize;
        // The pointer is stored low byte first: 0xFA0000 becomes 00 00 FA 00. Entries count from
        // zero, so tileset 2 has the third one.
        for (int i = 0; i < 4; ++i) bytes[table + std::uint32_t(i)] = std::uint8_t(c.address >> (8 * i));

        ASSERT_EQ(open_rom_image(*state, write_file(bytes)).outcome, OpenOutcome::loaded);
        EXPECT_EQ(tileset(2).graphics_modified, c.relocated);
        EXPECT_FALSE(tileset(2).arrangements_modified);
        EXPECT_TRUE(
            std::ranges::equal(std::span(tileset(2).graphics).first(kGraphicsStreamLength), rom.tilesets[2].graphics));
    }
}

TEST_F(OpenSaveTest, StartsCleanButKeepsTheSelection) {
    open_sound_rom();
    // Work on the first image: Layer 2 tiles past the stored bytes, arrangements past the
    // second image's counts, an undo record, unsaved changes, a selection.
    std::ranges::fill(std::span(tileset(1).graphics).subspan(kGraphicsStreamLength), 0x5A);
    std::ranges::fill(tileset(1).arrangements, 0x77);
    tileset(1).graphics_modified = true;
    state->undo_history.push(ActionKind::paint, {.tileset = 1, .item = 900, .kind = UndoKind::pixel}, true);
    state->unsaved_changes = true;
    state->selection = {.tileset = TilesetNumber{4},
                        .tile = TileNumber{300},
                        .arrangement = ArrangementNumber{700},
                        .palette_entry = 2,
                        .subpalette = 4,
                        .colour = 9,
                        .arrangement_scroll = 120};
    // Taken before the second open, which works on the same state.
    const Selection before = state->selection;

    const SyntheticRom second = build_synthetic_rom({.seed = 2});
    ASSERT_EQ(open_rom_image(*state, write_rom(second, "second.smc")).outcome, OpenOutcome::loaded);

    // The helper's zero checks fail if any 0x5A survives past the stored graphics, or any 0x77
    // past the second image's arrangements.
    expect_tileset_as_built(tileset(1), second.tilesets[1], 1);
    EXPECT_FALSE(tileset(1).graphics_modified);
    EXPECT_TRUE(state->undo_history.empty());
    EXPECT_FALSE(state->unsaved_changes);
    EXPECT_EQ(state->selection.tileset, before.tileset);
    EXPECT_EQ(state->selection.tile, before.tile);
    EXPECT_EQ(state->selection.arrangement, before.arrangement);
    EXPECT_EQ(state->selection.palette_entry, before.palette_entry);
    EXPECT_EQ(state->selection.subpalette, before.subpalette);
    EXPECT_EQ(state->selection.colour, before.colour);
    EXPECT_EQ(state->selection.arrangement_scroll, before.arrangement_scroll);
}

}  // namespace
}  // namespace tessaloon::workspace
