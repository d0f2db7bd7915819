/*
 * Takes a synthetic ROM through the editor's own open and save, then makes a patch from the
 * original file to the saved one and applies it. The eight cases cross both formats, both original
 * sizes, and files with or without their first 0x200 bytes. Order matters: the edits are made on
 * the opened state, and the original is read back from disk after saving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "patch/either_format.hpp"
#include "patch_bytes.hpp"
#include "rom/rom_image.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::patch {
namespace {

using testing::ImageSize;

using testing::file_bytes;

// The image must hold at least 0x200 bytes, or the start would lie past the end.
Bytes without_header(const Bytes& image) { return Bytes(image.begin() + 0x200, image.end()); }

struct SavedImageCase {
    PatchFormat format;
    ImageSize size;
    bool headered;
};

// Serves as both the test's name and its printed form. It includes all three fields, which keeps
// the eight names distinct, as in bps_3MiB_headered.
std::string case_name(const SavedImageCase& test) {
    return std::string(format_name(test.format)) + (test.size == ImageSize::three_megabytes ? "_3MiB" : "_4MiB") +
           (test.headered ? "_headered" : "_headerless");
}

void PrintTo(const SavedImageCase& test, std::ostream* out) { *out << case_name(test); }

class SavedImagePatchTest : public ::testing::TestWithParam<SavedImageCase> {};

// The list is built by a lambda called on the spot, since the macro takes an expression and not a
// loop.
INSTANTIATE_TEST_SUITE_P(OriginalEditSaveMakeApply, SavedImagePatchTest, ::testing::ValuesIn([] {
                             std::vector<SavedImageCase> cases;
                             for (const PatchFormat format : {PatchFormat::bps, PatchFormat::ips})
                                 for (const ImageSize size : {ImageSize::four_megabytes, ImageSize::three_megabytes})
                                     for (const bool headered : {true, false})
                                         cases.push_back({format, size, headered});
                             return cases;
                         }()),
                         [](const auto& test_case) { return case_name(test_case.param); });

// The round trip a hack's author and its players make: the author edits and saves, shares a
// patch against the original, and a player applies it to their own copy of the original.
TEST_P(SavedImagePatchTest, AppliedToTheOriginalGivesTheSavedFile) {
    const SavedImageCase& test = GetParam();
    tessaloon::testing::TemporaryDirectory folder;
    const auto rom = tessaloon::testing::build_synthetic_rom({.size = test.size, .seed = 31});
    ASSERT_TRUE(rom.write_to(folder / "original.smc"));

    auto state = std::make_unique<workspace::EditorState>();
    ASSERT_EQ(workspace::open_rom_image(*state, folder / "original.smc").outcome, workspace::OpenOutcome::loaded);
    for (const int t : {2, 7, 15}) {
        auto& tileset = state->workspace.tilesets[std::size_t(t)];
        // Touches 820 bytes in each of the three tilesets, spread out so that no two changed bytes
        // are neighbours.
        for (std::size_t i = 0; i < 4096; i += 5) tileset.graphics[i] ^= 0x3C;
        // The arrays are written directly here, so the test has to set the modified flags itself.
        tileset.graphics_modified = true;
        tileset.arrangements[40] ^= 0x01;
        tileset.arrangements_modified = true;
    }
    ASSERT_EQ(workspace::save_rom_image(*state, folder / "saved.smc").outcome, workspace::SaveOutcome::saved);

    Bytes original = file_bytes(folder / "original.smc");
    Bytes saved = file_bytes(folder / "saved.smc");
    // Holds for a 3 MiB original too, so in those cases the patch must also lengthen the image.
    ASSERT_EQ(saved.size(), rom::kRomImageSize);
    // Both files lose their header together; stripping just one would shift everything by 0x200
    // bytes against the other.
    if (!test.headered) {
        original = without_header(original);
        saved = without_header(saved);
    }
    const auto made = make_patch(test.format, original, saved);
    ASSERT_TRUE(made.has_value()) << made.error().message;
    const Bytes& patch = made.value();

    const PatchedImage patched = apply_patch(original, patch);
    ASSERT_TRUE(patched.has_value()) << patched.error().message;
    EXPECT_TRUE(patched.value() == saved);
    // Checked only where the original already has the full size; with a 3 MiB original the patch
    // also has to describe the added part.
    if (test.format == PatchFormat::bps && test.size == ImageSize::four_megabytes) {
        EXPECT_LT(patch.size(), changed_byte_count(original, saved) + 1024);
    }
}

}  // namespace
}  // namespace tessaloon::patch
