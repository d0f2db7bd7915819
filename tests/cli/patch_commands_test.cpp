/*
 * Runs the patch subcommands make, apply and info on generated images and checks status, messages
 * and files. The usual path is a round trip: SetUp writes an original and an edited image, make
 * derives a patch from them, and apply must turn the original back into the edited one. Further
 * tests spoil the patch, pick the wrong image or mix images with and without a copier header, and
 * check that a refusal leaves the output alone. Helpers read their inputs by file name at the
 * moment of the call, so a test can replace those files between steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 512;

// The header is all zeros, so the program can't be recognising it by its content in these tests.
Bytes with_blank_header(const Bytes& image) {
    Bytes headered(kHeaderSize + image.size(), 0);
    std::ranges::copy(image, headered.begin() + kHeaderSize);
    return headered;
}

// The edit is both a change in place and a growth at the end, so a patch has to replace bytes and
// also extend the image.
class PatchCommandsTest : public CliTest {
protected:
    const Bytes original = testing::tile_like_bytes(200000, 41);
    // Must stay declared after original, which the lambda reads: members are initialised in order
    // of declaration.
    const Bytes edited = [this] {
        Bytes bytes = original;
        // XOR with a non-zero value alters each byte whatever it held, so exactly 100 bytes change
        // here. With the 5,000 appended ones that makes the 5,100 of 205,000 the messages report.
        for (std::size_t i = 1000; i < 1100; ++i) bytes[i] ^= 0x0F;
        bytes.insert(bytes.end(), 5000, 0x02);
        return bytes;
    }();

    void SetUp() override {
        write_bytes("original.smc", original);
        write_bytes("edited.smc", edited);
    }

    ProgramRun make(const std::string& out, std::vector<std::string> options = {}) {
        std::vector<std::string> arguments = {"patch", "make", path("original.smc"), path("edited.smc"), path(out)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run_tiles(arguments);
    }

    // The result goes to out.smc whichever image and patch are named, so a later call replaces an
    // earlier result.
    ProgramRun apply(const std::string& image, const std::string& patch, std::vector<std::string> options = {}) {
        std::vector<std::string> arguments = {"patch", "apply", path(image), path(patch), path("out.smc")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run_tiles(arguments);
    }
};

TEST_F(PatchCommandsTest, MakeThenApplyGivesTheEditedImageInEitherFormat) {
    // The uppercase name checks that the extension is matched without regard to case.
    for (const std::string name : {"hack.bps", "hack.ips", "HACK.BPS"}) {
        const ProgramRun made = make(name);
        ASSERT_EQ(made.status, 0) << name << ": " << made.err;
        EXPECT_THAT(made.out, HasSubstr("it changes 5,100 of the image's 205,000 bytes")) << name;
        const Bytes patch = read_bytes(name);
        // Ties the size in the message to the file really written.
        EXPECT_THAT(made.out, HasSubstr("Wrote a " + std::to_string(patch.size()) + "-byte")) << name;

        const ProgramRun applied = apply("original.smc", name);
        ASSERT_EQ(applied.status, 0) << name << ": " << applied.err;
        EXPECT_TRUE(read_bytes("out.smc") == edited) << name;
    }
}

TEST_F(PatchCommandsTest, FormatOptionOverridesTheExtension) {
    ASSERT_EQ(make("hack.patch", {"--format", "ips"}).status, 0);
    const Bytes patch = read_bytes("hack.patch");
    // Guards the read of the first five bytes below.
    ASSERT_GE(patch.size(), 5u);
    EXPECT_EQ(std::string(patch.begin(), patch.begin() + 5), "PATCH");

    // Without --format, an extension that names no format is a usage error. An unknown format is
    // one as well, even where the extension alone would have done.
    EXPECT_EQ(make("hack.patch").status, 2);
    EXPECT_EQ(make("hack.bps", {"--format", "ups"}).status, 2);
}

TEST_F(PatchCommandsTest, InfoDescribesBothFormats) {
    ASSERT_EQ(make("hack.bps").status, 0);
    ASSERT_EQ(make("hack.ips").status, 0);

    const ProgramRun bps = run_tiles({"patch", "info", path("hack.bps")});
    ASSERT_EQ(bps.status, 0) << bps.err;
    EXPECT_THAT(bps.out, HasSubstr("Format:        BPS\n"));
    EXPECT_THAT(bps.out, HasSubstr("Source:        200,000 bytes, CRC32 "));
    EXPECT_THAT(bps.out, HasSubstr("Target:        205,000 bytes, CRC32 "));
    EXPECT_THAT(bps.out, HasSubstr(", matches\n"));
    EXPECT_THAT(bps.out, HasSubstr("Metadata:      (none)\n"));

    const ProgramRun ips = run_tiles({"patch", "info", path("hack.ips")});
    ASSERT_EQ(ips.status, 0) << ips.err;
    EXPECT_THAT(ips.out, HasSubstr("Format:        IPS\n"));
    EXPECT_THAT(ips.out, HasSubstr("Records:       "));
    // The range is inclusive: 0x3E8 is 1000, the first altered byte, and 0x320C7 is 204,999, the
    // last byte of the edited image.
    EXPECT_THAT(ips.out, HasSubstr("Writes:        5,100 bytes between 0x3E8 and 0x320C7\n"));
}

// Each refusal leaves the output file exactly as it was, with no temporary file beside it.
TEST_F(PatchCommandsTest, RefusalsLeaveTheOutputAlone) {
    ASSERT_EQ(make("hack.bps").status, 0);
    ASSERT_EQ(make("hack.ips").status, 0);
    const Bytes bps = read_bytes("hack.bps");
    const Bytes ips = read_bytes("hack.ips");

    struct Case {
        const char* name;
        std::string image;
        Bytes patch;
        const char* says;
    };
    // One flipped bit in the middle leaves the length and both ends of the patch intact, so only a
    // check of the content can notice it.
    Bytes corrupted = bps;
    corrupted[corrupted.size() / 2] ^= 0x40;
    const std::vector<Case> cases = {
        {"a BPS patch applied to the wrong image", "edited.smc", bps, "not the image the patch was made for"},
        {"a BPS patch with one byte changed", "original.smc", corrupted, "damaged"},
        {"a BPS patch cut short", "original.smc", Bytes(bps.begin(), bps.end() - 7), "patch"},
        {"an IPS patch cut short", "original.smc", Bytes(ips.begin(), ips.end() - 2), "without its EOF marker"},
        {"no patch at all", "original.smc", original, "neither a BPS nor an IPS patch"},
        {"an IPS patch that cuts the image past its end",
         "original.smc",
         {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0x7F, 0xFF, 0xFF},
         "past the end"},
    };
    // Differs in length and content from any result of apply, so even a partial write would show.
    const Bytes sentinel(64, 0xEE);
    for (const Case& test : cases) {
        write_bytes("out.smc", sentinel);
        write_bytes("given.patch", test.patch);
        // Taken after given.patch and out.smc are written, so the two count as expected entries.
        const auto before = folder_entries();
        const ProgramRun run = apply(test.image, "given.patch");
        EXPECT_EQ(run.status, 1) << test.name;
        EXPECT_THAT(run.err, HasSubstr(test.says)) << test.name;
        EXPECT_THAT(run.err, HasSubstr("cannot apply '" + path("given.patch") + "' to '" + path(test.image) + "': "))
            << test.name;
        EXPECT_EQ(read_bytes("out.smc"), sentinel) << test.name;
        EXPECT_EQ(folder_entries(), before) << test.name;
    }
}

TEST_F(PatchCommandsTest, ApplyStripsOrAddsACopierHeaderWhenAsked) {
    // Has to be made before the two images are overwritten further down, since make reads them by
    // name.
    ASSERT_EQ(make("bare.bps").status, 0);
    write_bytes("headered.smc", with_blank_header(original));

    // Refused by default, but the message must recognise that the header is the only difference
    // and name the option that helps.
    const ProgramRun refused = apply("headered.smc", "bare.bps");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("The only difference is a 512-byte copier header"));
    EXPECT_THAT(refused.err, HasSubstr("--headerless"));
    const ProgramRun stripped = apply("headered.smc", "bare.bps", {"--headerless"});
    ASSERT_EQ(stripped.status, 0) << stripped.err;
    // The output takes the patch's form, not the input's: the header is dropped and not put back.
    EXPECT_TRUE(read_bytes("out.smc") == edited);

    // From here on make sees headered images under the same names, which gives the opposite case:
    // a patch that expects a header and an image without one.
    write_bytes("original.smc", with_blank_header(original));
    write_bytes("edited.smc", with_blank_header(edited));
    ASSERT_EQ(make("headered.bps").status, 0);
    write_bytes("bare.smc", original);
    const ProgramRun lacking = apply("bare.smc", "headered.bps");
    EXPECT_EQ(lacking.status, 1);
    EXPECT_THAT(lacking.err, HasSubstr("--headered"));
    const ProgramRun added = apply("bare.smc", "headered.bps", {"--headered"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(read_bytes("out.smc") == with_blank_header(edited));

    // The two options contradict each other, so giving both is a usage error rather than a
    // refusal.
    EXPECT_EQ(apply("bare.smc", "headered.bps", {"--headered", "--headerless"}).status, 2);
}

// Images of whole 32 KiB banks, as cartridge images are: a headered and a headerless copy of each.
class PatchFormsTest : public PatchCommandsTest {
protected:
    // Four banks make 131,072 bytes, or 131,584 with the header. Such lengths tell the forms
    // apart, which the 200,000 bytes of the base fixture don't.
    static constexpr std::size_t kBanks = 4;
    const Bytes bare_original = testing::tile_like_bytes(kBanks * 0x8000, 7);
    const Bytes bare_edited = [this] {
        Bytes bytes = bare_original;
        // Changes 64 bytes, 0x9000 to 0x903F, and leaves the length alone.
        for (std::size_t i = 0x9000; i < 0x9040; ++i) bytes[i] ^= 0x5A;
        return bytes;
    }();

    void SetUp() override {
        // The base files are still needed: one test below uses original.smc as the image of
        // unclear form.
        PatchCommandsTest::SetUp();
        write_bytes("bare-original.smc", bare_original);
        write_bytes("bare-edited.smc", bare_edited);
        write_bytes("headered-original.smc", with_blank_header(bare_original));
        write_bytes("headered-edited.smc", with_blank_header(bare_edited));
    }

    ProgramRun make_from(const std::string& from, const std::string& to, std::vector<std::string> options = {}) {
        std::vector<std::string> arguments = {"patch", "make", path(from), path(to), path("hack.bps")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run_tiles(arguments);
    }
};

TEST_F(PatchFormsTest, ImagesOfDifferentFormsAreRefusedWithTheOptionsThatMakeThePatch) {
    // A patch across forms would see the whole image shifted by 512 bytes, so make asks for a
    // choice instead of guessing.
    const ProgramRun run = make_from("headered-original.smc", "bare-edited.smc");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("'" + path("headered-original.smc") + "' is headered and '" +
                                   path("bare-edited.smc") + "' is headerless: add --headerless"));
    EXPECT_THAT(run.err, HasSubstr("or --headered to make it with one"));
    EXPECT_FALSE(std::filesystem::exists(folder / "hack.bps"));
}

TEST_F(PatchFormsTest, APatchIsMadeInTheFormAskedForWhateverTheFilesHold) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string option;
        std::string applied_to;
        Bytes result;
    };
    // Covers each option with mixed forms and with two images of the opposite form. The patch must
    // then apply, with no option, to the original in the form asked for.
    const std::vector<Case> cases = {
        {"headerless_from_a_headered_original", "headered-original.smc", "bare-edited.smc", "--headerless",
         "bare-original.smc", bare_edited},
        {"headerless_from_two_headered_images", "headered-original.smc", "headered-edited.smc", "--headerless",
         "bare-original.smc", bare_edited},
        {"headered_from_a_headerless_original", "bare-original.smc", "headered-edited.smc", "--headered",
         "headered-original.smc", with_blank_header(bare_edited)},
        {"headered_from_two_headerless_images", "bare-original.smc", "bare-edited.smc", "--headered",
         "headered-original.smc", with_blank_header(bare_edited)},
    };
    for (const Case& test : cases) {
        const ProgramRun made = make_from(test.from, test.to, {test.option});
        ASSERT_EQ(made.status, 0) << test.name << ": " << made.err;
        // Drops the two dashes, so "--headered" gives the word the message uses.
        const std::string form = test.option.substr(2);
        // The total includes the header when there is one, while the 64 changed bytes stay the
        // same because both headers are blank.
        EXPECT_THAT(made.out, HasSubstr("patch between the " + form + " images; it changes 64 of the image's " +
                                        (form == "headered" ? "131,584" : "131,072") + " bytes"))
            << test.name;
        const ProgramRun applied = apply(test.applied_to, "hack.bps");
        ASSERT_EQ(applied.status, 0) << test.name << ": " << applied.err;
        EXPECT_TRUE(read_bytes("out.smc") == test.result) << test.name;
    }
}

TEST_F(PatchFormsTest, AnImageWhoseLengthTellsNoFormIsRefusedWhenAFormIsAsked) {
    // 200,000 bytes are six 32 KiB banks and 3,392 bytes over, neither a whole number of banks nor
    // that plus 512. The form option can't be carried out without knowing, so the run is refused
    // with status 1 and no patch is written.
    const ProgramRun run =
        run_tiles({"patch", "make", path("original.smc"), path("bare-edited.smc"), path("hack.bps"), "--headerless"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot tell whether '" + path("original.smc") +
                                   "' has a copier header: it holds 200,000 bytes"));
    EXPECT_FALSE(std::filesystem::exists(folder / "hack.bps"));
}

TEST_F(PatchCommandsTest, WrongUsageIsReportedWithTheSubcommandsHelp) {
    // Covers a missing subcommand, an unknown one and two with too few arguments.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"patch"}, {"patch", "mend"}, {"patch", "info"}, {"patch", "apply", "a", "b"}}) {
        const ProgramRun run = run_tiles(words);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(words);
        EXPECT_THAT(run.err, HasSubstr("--help")) << ::testing::PrintToString(words);
    }
    // Help that was asked for is a success and goes to standard output, unlike the hint after
    // wrong usage.
    const ProgramRun help = run_tiles({"patch", "apply", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--headerless"));
}

}  // namespace
}  // namespace tessaloon::cli
