/*
 * Checks that image_as_saved produces in memory the bytes that save_rom_image would write, without
 * changing the editor. The tests edit tilesets, make the image, and only then save, comparing the
 * two results: the bytes, the foreign bytes found, the missing header, or the refusal when the
 * streams do not fit. The last two tests cover the other direction, opening an image from bytes in
 * memory, which must load or refuse just as a file does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "open_save_fixture.hpp"
#include "support/generated_bytes.hpp"
#include "workspace/image_as_saved.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::ImageSize;

class ImageAsSavedTest : public OpenSaveTest {
protected:
    void edit_tilesets() {
        for (const int t : {1, 6, 19}) {
            // Changes every seventh byte from 0 to 2044, 293 bytes in each tileset. XOR with a
            // nonzero value changes each of them, but a second call would restore them.
            for (std::size_t i = 0; i < 2048; i += 7) tileset(t).graphics[i] ^= 0x42;
            tileset(t).graphics_modified = true;
        }
        state->unsaved_changes = true;
    }
};

TEST_F(ImageAsSavedTest, IsWhatASaveWritesAndLeavesTheEditorAsItWas) {
    open_sound_rom();
    edit_tilesets();
    // A copy is needed because the image is held in the editor itself, and a view of it would show
    // any change on both sides of the comparison.
    const std::vector<std::uint8_t> image_before(state->image.bytes().begin(), state->image.bytes().end());

    const ImageAsSaved saved = image_as_saved(*state);
    ASSERT_TRUE(saved.made());
    // Copied before the save below, so that what is compared with the file was fixed before the
    // save touched the editor.
    const std::vector<std::uint8_t> bytes(saved.bytes().begin(), saved.bytes().end());
    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), image_before));
    EXPECT_TRUE(state->unsaved_changes);

    ASSERT_EQ(save_rom_image(*state, folder / "saved.smc").outcome, SaveOutcome::saved);
    EXPECT_TRUE(bytes == file_bytes(folder / "saved.smc"));
}

// Whoever writes the image as saved asks about the same foreign bytes as the save would.
TEST_F(ImageAsSavedTest, FindsTheForeignBytesASaveWouldRefuseToOverwrite) {
    open_sound_rom();
    edit_tilesets();
    EXPECT_FALSE(image_as_saved(*state).foreign.found());

    const rom::FileOffset own_end = own_streams(state->image).furthest_end;
    // Puts 64 bytes right behind the image's own streams, where the streams of the edited tilesets
    // would have to go.
    std::fill_n(state->image.bytes().begin() + own_end.value, 0x40, 0x77);
    const ImageAsSaved saved = image_as_saved(*state);
    // Foreign bytes do not stop the image from being made, whereas the save below refuses. The
    // caller has to look at foreign before writing the bytes out.
    ASSERT_TRUE(saved.made());
    const SaveResult refused = save_rom_image(*state, folder / "saved.smc");
    ASSERT_EQ(refused.outcome, SaveOutcome::foreign_data);
    EXPECT_EQ(saved.foreign.count, refused.foreign.count);
    EXPECT_EQ(saved.foreign.first, refused.foreign.first);
    EXPECT_EQ(saved.foreign.last, refused.foreign.last);
    EXPECT_EQ(saved.foreign.first, own_end);
}

TEST_F(ImageAsSavedTest, OfAHeaderlessImageIsWhatASaveWritesWithoutAHeader) {
    const auto& bytes = sound_rom().bytes;
    // Dropping the first 0x200 bytes removes the copier header and leaves a headerless file.
    ASSERT_EQ(open_rom_image(*state, write_file(std::vector<std::uint8_t>(bytes.begin() + 0x200, bytes.end()))).outcome,
              OpenOutcome::loaded);
    edit_tilesets();

    const ImageAsSaved saved = image_as_saved(*state);
    ASSERT_TRUE(saved.made());
    EXPECT_EQ(saved.bytes().size(), 0x400000u);
    ASSERT_EQ(save_rom_image(*state, folder / "saved.sfc").outcome, SaveOutcome::saved);
    EXPECT_TRUE(std::ranges::equal(saved.bytes(), file_bytes(folder / "saved.sfc")));
}

TEST_F(ImageAsSavedTest, IsRefusedWhileTheEditsDoNotFitASave) {
    open_sound_rom();
    for (int t = 0; t < kTilesetCount; ++t) {
        // Noise hardly compresses, and a different seed for each tileset keeps their contents
        // distinct, so the streams of all the tilesets together are too large for the area.
        const auto noise = tessaloon::testing::noise_bytes(kGraphicsSlotSize, std::uint32_t(t));
        std::ranges::copy(noise, tileset(t).graphics.begin());
        tileset(t).graphics_modified = true;
    }
    const std::vector<std::uint8_t> image_before(state->image.bytes().begin(), state->image.bytes().end());

    const ImageAsSaved saved = image_as_saved(*state);
    EXPECT_FALSE(saved.made());
    // When nothing is made, the plan still carries the reason, and the refusal text is built from
    // it.
    EXPECT_EQ(saved.plan.outcome, StoreOutcome::streams_do_not_fit);
    EXPECT_NE(image_as_saved_refusal(saved.plan).find("do not fit a save"), std::string::npos);
    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), image_before));
}

TEST_F(ImageAsSavedTest, OpeningBytesInMemoryOpensAsTheFileWould) {
    for (const ImageSize size : {ImageSize::four_megabytes, ImageSize::three_megabytes}) {
        const auto rom = tessaloon::testing::build_synthetic_rom({.size = size, .seed = 17});
        auto from_file = std::make_unique<EditorState>();
        ASSERT_EQ(open_rom_image(*from_file, write_rom(rom)).outcome, OpenOutcome::loaded);

        // Set beforehand so that the check at the end of the loop shows that opening clears it.
        state->unsaved_changes = true;
        ASSERT_EQ(open_rom_image(*state, rom.bytes).outcome, OpenOutcome::loaded);
        EXPECT_TRUE(std::ranges::equal(state->image.bytes(), from_file->image.bytes()));
        for (int t = 0; t < kTilesetCount; ++t) {
            EXPECT_EQ(tileset(t).graphics, from_file->workspace.tileset(TilesetNumber{t}).graphics) << t;
            EXPECT_EQ(tileset(t).arrangements, from_file->workspace.tileset(TilesetNumber{t}).arrangements) << t;
        }
        EXPECT_FALSE(state->unsaved_changes);
    }
}

TEST_F(ImageAsSavedTest, RefusedBytesLeaveTheEditorAsItWas) {
    open_sound_rom();
    const auto damaged = tessaloon::testing::build_synthetic_rom(
        {.damage = tessaloon::testing::RomDamage::graphics_stream_one_byte_short});
    // Taken after the sound image is open, so a refused open that had already copied its bytes
    // into the editor would show here.
    const std::vector<std::uint8_t> image_before(state->image.bytes().begin(), state->image.bytes().end());

    EXPECT_EQ(open_rom_image(*state, damaged.bytes).outcome, OpenOutcome::bad_stream);
    EXPECT_TRUE(std::ranges::equal(state->image.bytes(), image_before));
}

}  // namespace
}  // namespace tessaloon::workspace
