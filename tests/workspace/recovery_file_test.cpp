/*
 * Writes an edited state into recovery file bytes, restores them into a second editor state and
 * compares the two. Where the edits fit a save, the comparison goes through real saves of both
 * states; where they do not, the image and each tileset are compared directly. Other tests damage
 * the bytes, rewrite them in the older layout or look at the names given to recovery files. The
 * bytes stay in memory throughout, and only the images and their saves reach the scratch folder.
 */
#include "workspace/recovery_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "support/generated_bytes.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

constexpr long kProcess = 4242;
// No file is created here; the path is only carried through the header and back.
const std::filesystem::path kOriginal = "/hacks/cave.smc";

class RecoveryFileTest : public OpenSaveTest {
protected:
    // The state that restores, kept apart from the edited one so that nothing can seem restored
    // just because it was never gone.
    std::unique_ptr<EditorState> recovered = std::make_unique<EditorState>();

    // Edits that fit a save: a few pixels and a property byte.
    void edit_a_little() {
        state->selection.colour = 5;
        // Paints one pixel in each of tiles 10 to 13, moving down the diagonal from (0,0) to
        // (3,3), in the colour selected above.
        for (int i = 0; i < 4; ++i) paint_pixel(*state, TileNumber{10 + i}, CellPosition{i, i});
        store_properties(*state, PropertyBlock{1, 2, 3});
        ASSERT_TRUE(state->unsaved_changes);
    }

    // Every tileset's graphics as noise, flagged: more than even the smallest streams can hold.
    void edit_beyond_a_save() {
        for (int t = 0; t < kTilesetCount; ++t) {
            // A different seed for each tileset, so that a restore which mixes up tilesets is
            // noticed.
            const auto noise = tessaloon::testing::noise_bytes(kGraphicsSlotSize, std::uint32_t(t + 1));
            std::ranges::copy(noise, tileset(t).graphics.begin());
            // The bytes are written straight into the workspace, past the edit operations, so the
            // flags have to be set by hand.
            tileset(t).graphics_modified = true;
        }
        state->unsaved_changes = true;
    }

    // Saves the state and reads the file back. A successful save clears unsaved_changes, so that
    // flag has to be checked before this is called.
    std::vector<std::uint8_t> saved_bytes(EditorState& saving, const std::string& name) {
        EXPECT_EQ(save_rom_image(saving, folder / name).outcome, SaveOutcome::saved);
        return file_bytes(folder / name);
    }
};

TEST_F(RecoveryFileTest, an_image_that_fits_comes_back_as_its_save_would_write_it) {
    open_sound_rom();
    edit_a_little();
    const std::vector<std::uint8_t> file = recovery_file_bytes(*state, kOriginal, kProcess);

    const std::optional<RecoveryHeader> header = read_recovery_header(file);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->original, kOriginal);
    EXPECT_EQ(header->process, kProcess);
    EXPECT_EQ(header->content, RecoveryContent::image_as_saved);

    const Status<> restored = restore_recovery(*recovered, file);
    ASSERT_TRUE(restored.has_value()) << restored.error().message;
    EXPECT_TRUE(recovered->unsaved_changes);
    EXPECT_EQ(saved_bytes(*recovered, "recovered.smc"), saved_bytes(*state, "edited.smc"));
}

TEST_F(RecoveryFileTest, edits_that_do_not_fit_a_save_come_back_with_the_workspace) {
    open_sound_rom();
    edit_beyond_a_save();
    // Makes a property differ from the loaded image as well, so that taking the properties from
    // the image would fail the comparison.
    tileset(3).properties[7] = PropertyBlock{9, 8, 7};
    const std::vector<std::uint8_t> file = recovery_file_bytes(*state, kOriginal, kProcess);
    ASSERT_EQ(read_recovery_header(file)->content, RecoveryContent::image_and_workspace);

    const Status<> restored = restore_recovery(*recovered, file);
    ASSERT_TRUE(restored.has_value()) << restored.error().message;
    EXPECT_TRUE(recovered->unsaved_changes);
    // The image and the workspace are checked separately, since these edits exist only in the
    // workspace.
    EXPECT_TRUE(std::ranges::equal(recovered->image.bytes(), state->image.bytes()));
    for (std::size_t t = 0; t < kTilesetCount; ++t) {
        const Tileset& was = state->workspace.tilesets[t];
        const Tileset& is = recovered->workspace.tilesets[t];
        EXPECT_EQ(is.graphics, was.graphics) << "tileset " << t;
        EXPECT_EQ(is.arrangements, was.arrangements) << "tileset " << t;
        EXPECT_EQ(is.properties, was.properties) << "tileset " << t;
        EXPECT_EQ(is.graphics_modified, was.graphics_modified) << "tileset " << t;
        EXPECT_EQ(is.arrangements_modified, was.arrangements_modified) << "tileset " << t;
    }
}

// Describes damage applied in a fixed order: cut the file, flip one bit, then add a byte. The flip
// happens in every case, so a cut or an added byte comes on top of a changed one.
struct DamageCase {
    const char* name;
    std::size_t keep_bytes;  // of the sound file; 0 keeps them all
    // An index into the file after the cut, so it must be below keep_bytes when that is not zero.
    std::size_t flipped_byte;
    bool add_a_byte;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// RecoveryFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DamagedRecoveryTest : public RecoveryFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecoveryTest, is_refused_and_changes_nothing) {
    const DamageCase& c = GetParam();
    open_sound_rom();
    edit_a_little();
    std::vector<std::uint8_t> file = recovery_file_bytes(*state, kOriginal, kProcess);
    if (c.keep_bytes != 0) file.resize(c.keep_bytes);
    file[c.flipped_byte] ^= 0x40;
    if (c.add_a_byte) file.push_back(0);

    // The restoring state first gets an image of its own, so that there is something a refused
    // restore could spoil.
    ASSERT_EQ(open_rom_image(*recovered, write_rom(sound_rom(), "before.smc")).outcome, OpenOutcome::loaded);
    const std::vector<std::uint8_t> before = saved_bytes(*recovered, "before-saved.smc");
    const Status<> restored = restore_recovery(*recovered, file);
    ASSERT_FALSE(restored.has_value());
    EXPECT_FALSE(restored.error().message.empty());
    // A restore that succeeds sets this flag, so it must still be clear after a refusal.
    EXPECT_FALSE(recovered->unsaved_changes);
    EXPECT_EQ(saved_bytes(*recovered, "after-saved.smc"), before);
}

// Byte 0 belongs to the text that marks the kind of file. Keeping 30 bytes ends one byte into the
// path, which starts after 21 bytes of that text and two four-byte fields.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedRecoveryTest,
                         ::testing::Values(DamageCase{"another_kind_of_file", 0, 0, false},
                                           DamageCase{"cut_inside_the_header", 30, 2, false},
                                           DamageCase{"cut_inside_the_image", 100000, 99990, false},
                                           DamageCase{"one_byte_too_many", 0, 99990, true}));

// An image opened with a patch or restored from a backup has no file: its name comes back
// instead, and the changes as for any other.
TEST_F(RecoveryFileTest, an_image_without_a_file_comes_back_with_its_name) {
    open_sound_rom();
    edit_a_little();
    const std::vector<std::uint8_t> file =
        recovery_file_bytes(*state, RecoveredImage::without_file("cave.smc + hack.bps"), kProcess);
    const std::optional<RecoveryHeader> header = read_recovery_header(file);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->original.empty());
    EXPECT_EQ(header->name, "cave.smc + hack.bps");
    EXPECT_EQ(header->process, kProcess);

    const Status<> restored = restore_recovery(*recovered, file);
    ASSERT_TRUE(restored.has_value()) << restored.error().message;
    EXPECT_TRUE(recovered->unsaved_changes);
    EXPECT_EQ(saved_bytes(*recovered, "recovered.smc"), saved_bytes(*state, "saved.smc"));

    EXPECT_EQ(unsaved_image_recovery_file_name(kProcess), "unsaved-image-4242");
    // Such an image has no path to be named by, so the process number keeps two running editors
    // apart.
    EXPECT_NE(unsaved_image_recovery_file_name(kProcess), unsaved_image_recovery_file_name(kProcess + 1));
}

// A file an editor of the first version wrote has no name field after the path.
TEST_F(RecoveryFileTest, a_file_of_the_first_version_is_still_read) {
    open_sound_rom();
    edit_a_little();
    std::vector<std::uint8_t> file = recovery_file_bytes(*state, kOriginal, kProcess);
    constexpr std::string_view kFirstMagic = "Tessaloon recovery 1\n";
    std::ranges::copy(kFirstMagic, file.begin());
    // The text, two four-byte fields and the path come first: 21 + 4 + 4 + 15 = 44, where the
    // length of the name is stored.
    const std::size_t name_length_at = kFirstMagic.size() + 4 + 4 + kOriginal.string().size();
    // The name is empty for an image with a path, so taking out the four bytes of its length
    // removes the whole field.
    file.erase(file.begin() + std::ptrdiff_t(name_length_at), file.begin() + std::ptrdiff_t(name_length_at + 4));

    const std::optional<RecoveryHeader> header = read_recovery_header(file);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->original, kOriginal);
    EXPECT_TRUE(header->name.empty());
    const Status<> restored = restore_recovery(*recovered, file);
    ASSERT_TRUE(restored.has_value()) << restored.error().message;
    EXPECT_EQ(saved_bytes(*recovered, "recovered.smc"), saved_bytes(*state, "saved.smc"));
}

struct NameCase {
    const char* name;
    std::string path;
    std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class RecoveryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(RecoveryNameTest, names_the_image_by_its_whole_path) {
    EXPECT_EQ(recovery_file_name(GetParam().path), GetParam().expected);
}

// The percent sign is escaped too, as %25. Otherwise a folder really called "a%2Fb" would get the
// same name as folder "b" inside "a".
INSTANTIATE_TEST_SUITE_P(Names, RecoveryNameTest,
                         ::testing::Values(NameCase{"plain_path", "/hacks/cave.smc", "%2Fhacks%2Fcave.smc"},
                                           NameCase{"percent_in_a_name", "/a%2Fb/c.smc", "%2Fa%252Fb%2Fc.smc"}));

TEST(RecoveryNameTest, a_long_path_keeps_its_end_and_differs_from_another_with_that_end) {
    // 259 characters, so the path is over the 255-byte limit of common file systems even before
    // its slashes are escaped.
    const std::string end = std::string(250, 'y') + "/cave.smc";
    const std::string name = recovery_file_name("/one/" + end);
    EXPECT_LE(name.size(), 255U);
    EXPECT_TRUE(name.ends_with("yyyy%2Fcave.smc")) << name;
    // The same path must give the same name each time, or a recovery file could not be found again
    // by its image.
    EXPECT_EQ(name, recovery_file_name("/one/" + end));
    // The two paths differ only near the front, which is too far back to fit, so the name has to
    // depend on more than the end it keeps.
    EXPECT_NE(name, recovery_file_name("/two/" + end));
}

}  // namespace
}  // namespace tessaloon::workspace
