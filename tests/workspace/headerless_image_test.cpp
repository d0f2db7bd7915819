/*
 * Checks that an image without the 512-byte copier header opens like the same image with one and
 * is saved in the form it came in. Each form case builds a synthetic image, cuts the header off if
 * asked, and makes the same edit and save in two editors, one of them on the headered image. The
 * two saved files are then compared past the header. A separate test opens files of zeros in
 * several lengths and checks when the refusal adds a line about the length.
 */
#include <gtest/gtest.h>

#include <memory>

#include "rom/game_tables.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

using tessaloon::testing::ImageSize;

// The lengths are those of the file opened and the file saved. They differ for the three-megabyte
// images, which are saved expanded to four.
struct FormCase {
    const char* name;
    ImageSize size;
    bool headerless;
    std::size_t file_length;
    std::size_t saved_length;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class ImageFormTest : public OpenSaveTest, public ::testing::WithParamInterface<FormCase> {
protected:
    // The image as the case's file holds it.
    static std::vector<std::uint8_t> file_of(const FormCase& c) {
        // The fixed seed gives the headered and the headerless file of one size the same contents,
        // without which their saves could not be compared.
        std::vector<std::uint8_t> bytes = tessaloon::testing::build_synthetic_rom({.size = c.size, .seed = 6}).bytes;
        if (c.headerless) bytes.erase(bytes.begin(), bytes.begin() + rom::kCopierHeaderSize);
        return bytes;
    }

    // Opens the file, paints one pixel of tileset 2 and saves; the saved file's bytes.
    std::vector<std::uint8_t> open_edit_and_save(EditorState& into, const std::vector<std::uint8_t>& file,
                                                 const std::string& name) {
        // The checks here are EXPECT because ASSERT can only be used in functions that return
        // void. The input gets the suffix .in so that the save does not write over it.
        EXPECT_EQ(open_rom_image(into, write_file(file, name + ".in")).outcome, OpenOutcome::loaded);
        into.selection.tileset = TilesetNumber{2};
        // Together with the next line this picks a colour other than the pixel's own, so that
        // painting changes something: 3 becomes 4, and 15 becomes 16, which wraps to 0.
        into.selection.colour = 1 + read_pixel(into.workspace.tileset(TilesetNumber{2}).tile(TileNumber{0}), {0, 0});
        into.selection.colour %= 16;
        EXPECT_TRUE(paint_pixel(into, TileNumber{0}, {0, 0}));
        EXPECT_EQ(save_rom_image(into, folder / name).outcome, SaveOutcome::saved);
        return file_bytes(folder / name);
    }
};

// A headerless dump opens as if a header of zeros preceded it and is saved back without one:
// byte for byte the headered save without its first 512 bytes.
TEST_P(ImageFormTest, OpensAsTheHeaderedImageAndSavesInItsOwnForm) {
    const FormCase& c = GetParam();
    const std::vector<std::uint8_t> file = file_of(c);
    ASSERT_EQ(file.size(), c.file_length);

    const OpenResult opened = open_rom_image(*state, write_file(file, "form.in"));
    ASSERT_EQ(opened.outcome, OpenOutcome::loaded);
    EXPECT_EQ(opened.form, c.headerless ? rom::ImageForm::without_header : rom::ImageForm::with_header);
    EXPECT_EQ(state->image_form, opened.form);

    auto headered = std::make_unique<EditorState>();
    const std::vector<std::uint8_t> saved = open_edit_and_save(*state, file, "as-opened.smc");
    const std::vector<std::uint8_t> saved_headered =
        open_edit_and_save(*headered, file_of({c.name, c.size, false, 0, 0}), "headered.smc");
    ASSERT_EQ(saved.size(), c.saved_length);
    ASSERT_EQ(saved_headered.size(), rom::kRomImageSize);
    const std::size_t header = c.headerless ? rom::kCopierHeaderSize : 0;
    // The sizes checked above keep this comparison in bounds: 4,194,304 bytes read from offset 512
    // end exactly at 4,194,816.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), saved_headered.begin() + std::ptrdiff_t(header)));
}

// The last argument makes each case's name part of the test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EachForm, ImageFormTest,
    ::testing::Values(FormCase{"headerless_4_MiB", ImageSize::four_megabytes, true, 4194304, 4194304},
                      FormCase{"headerless_3_MiB_expanded", ImageSize::three_megabytes, true, 3145728, 4194304},
                      FormCase{"headered_4_MiB", ImageSize::four_megabytes, false, 4194816, 4194816},
                      FormCase{"headered_3_MiB_expanded", ImageSize::three_megabytes, false, 3146240, 4194816}),
    [](const auto& test) { return std::string(test.param.name); });

// A refused file says how long it is when no image has its length, and only then.
TEST_F(OpenSaveTest, ARefusedFileOfNoImageLengthIsToldTheLengthsThatWould) {
    constexpr const char* kSizes =
        "a Tessaloon image holds 3,146,240 or 4,194,816 bytes (3,145,728 or 4,194,304 without its header).";
    // An empty second line means that the message must have no line break at all. One byte beyond
    // the largest size is reported as "more than", because reading stops at 4,194,816 bytes and
    // the full length is not counted.
    const struct {
        std::size_t length;
        std::string second_line;
    } cases[] = {
        {2000000, std::string("The file holds 2,000,000 bytes; ") + kSizes},
        {rom::kHeaderlessImageSize + 1, std::string("The file holds 4,194,305 bytes; ") + kSizes},
        {rom::kRomImageSize + 1, std::string("The file holds more than 4,194,816 bytes; ") + kSizes},
        {rom::kRomImageSize, ""},
        {rom::kHeaderlessImageSize, ""},
        {rom::kHeaderlessThreeMegabyteImageSize, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // Zeros throughout: every pointer is 0, which lies outside the image.
        const OpenResult result = open_rom_image(*state, write_file(std::vector<std::uint8_t>(c.length, 0)));
        ASSERT_EQ(result.outcome, OpenOutcome::damaged_table);
        const std::string message = open_failure_message(result);
        const std::size_t line_break = message.find('\n');
        EXPECT_EQ(message.substr(0, line_break),
                  "The ROM image is damaged: graphics pointer 0 points outside the image.");
        // Without the test for npos, adding 1 would wrap to 0 and substr would return the whole
        // message instead of nothing.
        EXPECT_EQ(line_break == std::string::npos ? "" : message.substr(line_break + 1), c.second_line);
    }
}

}  // namespace
}  // namespace tessaloon::workspace
