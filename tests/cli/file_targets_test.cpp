/*
 * Checks how the commands treat inputs and outputs that are not plain writable files: FIFOs,
 * standard output, an empty name, a read-only file, a file size limit and a huge sparse file. The
 * parameterised tests run compress, decompress and resave through the same situations, comparing
 * the result with what the same command writes to a regular file. Most tests list the folder
 * before and after a run, so that a stray temporary or partial file is noticed. SetUp makes the
 * inputs, using compress itself to produce the stream that decompress reads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "support/fifo_reader.hpp"
#include "support/generated_bytes.hpp"
#include "support/synthetic_rom.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;

// Each command with an input it accepts; OUT stands for the output operand.
struct OutputCase {
    // Also used as the test's name suffix, where GoogleTest accepts only letters, digits and
    // underscores and requires each name to be unique.
    const char* name;
    std::vector<std::string> arguments;
    const char* report;  // how the report the command prints begins
};

// GoogleTest finds this function by its argument's type and uses it to describe the parameter in
// test listings and failures.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

// The file names are those SetUp creates. Both 5000s are the size of plain.bin: compress reads it,
// and decompress restores it from stream.bin.
const std::vector<OutputCase> kOutputCases = {
    {"compress", {"compress", "plain.bin", "OUT"}, "Compressed 5000 bytes into "},
    {"decompress", {"decompress", "stream.bin", "OUT"}, "5000 bytes"},
    {"resave", {"resave", "in.smc", "OUT"}, "Stored from 3A0200 to "},
};

class FileTargetsTest : public CliTest {
protected:
    void SetUp() override {
        write_bytes("plain.bin", testing::tile_like_bytes(5000, 3));
        ASSERT_TRUE(testing::build_synthetic_rom({.seed = 3, .relocated_tileset = 2}).write_to(folder / "in.smc"));
        ASSERT_EQ(run_tiles({"compress", path("plain.bin"), path("stream.bin")}).status, 0);
    }

    // The arguments with the files in the folder and OUT replaced by out.
    std::vector<std::string> arguments_for(const OutputCase& c, const std::string& out) const {
        // The command's own name is copied as it is. Every later word is taken for OUT or a file
        // in the folder, so an option added to a case would wrongly be turned into a path.
        std::vector<std::string> arguments = {c.arguments[0]};
        for (std::size_t i = 1; i < c.arguments.size(); ++i) {
            arguments.push_back(c.arguments[i] == "OUT" ? out : path(c.arguments[i]));
        }
        return arguments;
    }

    // What the command writes into a fresh regular file.
    std::vector<std::uint8_t> expected_output(const OutputCase& c) {
        const ProgramRun run = run_tiles(arguments_for(c, path("expected.out")));
        EXPECT_EQ(run.status, 0) << run.err;
        auto bytes = read_bytes("expected.out");
        // Removed again so that the folder is as SetUp left it when a test lists its entries.
        std::filesystem::remove(folder / "expected.out");
        return bytes;
    }
};

class OutputTargetTest : public FileTargetsTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputTargetTest, AFifoAsOutputIsWrittenInPlaceAndStaysAFifo) {
    const auto expected = expected_output(GetParam());
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const std::string fifo = path("fifo");
    // The reader is set up before the program starts, because a FIFO that no program is reading is
    // refused.
    testing::FifoReader received(fifo);

    const ProgramRun run = run_tiles(arguments_for(GetParam(), fifo));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(received.bytes(), expected);
    // lstat looks at the name itself. A save that wrote a new file and renamed it over the FIFO
    // would leave a regular file here.
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// With the output on standard output, a report printed there would mix with the data, so it must
// go to standard error. The exact comparison catches even one extra byte.
TEST_P(OutputTargetTest, ADashWritesTheOutputToStandardOutputAndTheReportToStandardError) {
    const auto expected = expected_output(GetParam());
    const auto before = folder_entries();

    const ProgramRun run = run_tiles(arguments_for(GetParam(), "-"));

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::vector<std::uint8_t>(run.out.begin(), run.out.end()), expected);
    EXPECT_THAT(run.err, ::testing::StartsWith(GetParam().report));
    EXPECT_EQ(folder_entries(), before);
}

TEST_P(OutputTargetTest, AnEmptyOutputNameIsRefused) {
    const auto before = folder_entries();
    const ProgramRun run = run_tiles(arguments_for(GetParam(), ""));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tessaloon-tiles: Could not save: no file name was given. No file was created.\n");
    EXPECT_EQ(folder_entries(), before);
}

// Writing the output fails half way: the message says so once, and the old file stays.
TEST_P(OutputTargetTest, AnOutputThatCannotBeWrittenLeavesTheOldFileAndSaysWhyOnce) {
    const std::vector<std::uint8_t> old(3000, 0x5A);
    write_bytes("out.bin", old);
    const auto before = folder_entries();
    // The limit must be below what each command writes, or the save would succeed. decompress, for
    // one, writes 5000 bytes and is stopped at 1000. The old file has 3000 bytes, so a partial
    // write over it would show.
    const ProgramRun run = run_tiles_limited(arguments_for(GetParam(), path("out.bin")), 1000);

    EXPECT_EQ(run.status, 2);
    // The whole of standard error is compared, so a second message about the same failure would
    // fail the test.
    EXPECT_EQ(run.err, "tessaloon-tiles: Could not save " + path("out.bin") +
                           ": File too large. The file on disk is unchanged.\n");
    EXPECT_EQ(read_bytes("out.bin"), old);
    EXPECT_EQ(folder_entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTargetTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// The save is refused before anything is written, so the message says the file is still there.
TEST_F(FileTargetsTest, ASaveOverAFileTheUserMayNotWriteSaysTheFileIsUnchanged) {
    const std::vector<std::uint8_t> old(100, 0x5A);
    write_bytes("out.bin", old);
    ASSERT_EQ(::chmod(path("out.bin").c_str(), 0444), 0);
    const auto before = folder_entries();
    const std::vector<std::string> arguments = {"compress", path("plain.bin"), path("out.bin")};
    ProgramRun run;
    if (::geteuid() == 0) {
        // The superuser may write any file, so the save runs as a user who may only read.
        constexpr uid_t kNobody = 65534;
        // The other user must be able to enter the folder and read the input; otherwise the run
        // could fail on opening plain.bin and never reach the save.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(path("plain.bin").c_str(), 0644), 0);
        run = run_tiles_as(arguments, kNobody);
        // A status of -1 is taken to mean that the program could not be started as that user,
        // which says nothing about the save, so the test is skipped.
        if (run.status == -1) GTEST_SKIP() << "the program cannot be run as another user here: " << run.err;
    } else {
        run = run_tiles(arguments);
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tessaloon-tiles: Could not save " + path("out.bin") +
                           ": Permission denied. The file on disk is unchanged.\n");
    EXPECT_EQ(read_bytes("out.bin"), old);
    EXPECT_EQ(folder_entries(), before);
}

// Standard output goes to a file that may hold only a few bytes, as a full disk would.
TEST_F(FileTargetsTest, AReportThatCannotBeWrittenToStandardOutputEndsWithStatusTwo) {
    // The last case has its own wording because the data sent to "-" is reported as a failed save,
    // while the others fail in printing their text.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"info", path("in.smc")}, "tessaloon-tiles: could not write to standard output: File too large\n"},
        // The JSON is longer than the stream's buffer, so the write fails before the last flush.
        {{"info", path("in.smc"), "--json"}, "tessaloon-tiles: could not write to standard output: File too large\n"},
        {{"--help"}, "tessaloon-tiles: could not write to standard output: File too large\n"},
        {{"decompress", path("stream.bin"), "-"},
         "tessaloon-tiles: Could not write to standard output: File too large.\n"},
    };
    for (const auto& c : cases) {
        // 16 bytes are fewer than any of these commands prints, so the limit is reached in each
        // case.
        const ProgramRun run = run_tiles_limited(c.arguments, 16);
        EXPECT_EQ(run.status, 2) << c.arguments[0];
        EXPECT_EQ(run.err, c.says);
    }
}

// Opening a FIFO for reading normally waits until a writer appears, and none does here. The
// commands must therefore notice the file's type without such an open, or the test would hang.
TEST_F(FileTargetsTest, InputsThatAreNotRegularFilesAreRefusedWithoutWaitingOnThem) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    const auto before = folder_entries();
    const std::vector<std::vector<std::string>> cases = {
        {"info", path("fifo")},
        {"resave", path("fifo"), path("out.smc")},
        {"compress", path("fifo"), path("out.bin")},
        {"decompress", path("fifo"), path("out.bin")},
    };
    for (const auto& arguments : cases) {
        const ProgramRun run = run_tiles(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.err, "tessaloon-tiles: Could not open " + path("fifo") + ": not a regular file.\n")
            << arguments[0];
    }
    EXPECT_EQ(folder_entries(), before);
}

// A FIFO no program reads would keep a writer waiting for ever: every command that writes
// one refuses at once and leaves it a FIFO. (A regression shows as this test hanging.)
TEST_F(FileTargetsTest, OutputsIntoAFifoThatNoProgramReadsAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The export folder exists beforehand with a FIFO where the manifest belongs, so export meets
    // the FIFO while writing its files and not as an operand.
    std::filesystem::create_directory(folder / "exported");
    ASSERT_EQ(::mkfifo(path("exported/manifest.json").c_str(), 0600), 0);
    const std::string fifo_refused = "Could not save " + path("fifo") + ": no program is reading " + path("fifo") +
                                     ". Start the program that reads it, then save again.\n";
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"resave", path("in.smc"), path("fifo")}, fifo_refused},
        {{"demo", path("fifo")}, fifo_refused},
        {{"compress", path("plain.bin"), path("fifo")}, fifo_refused},
        {{"export", path("in.smc"), path("exported")}, "manifest.json: cannot be written: no program is reading it"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_tiles(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0] << ": " << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says)) << c.arguments[0];
    }
    // A refusal must not have replaced or removed either FIFO.
    struct stat status {};
    for (const char* fifo : {"fifo", "exported/manifest.json"}) {
        ASSERT_EQ(::lstat(path(fifo).c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << fifo;
    }
}

// A sparse file far larger than memory: the commands read only what they can use.
TEST_F(FileTargetsTest, AHugeInputIsReadOnlyAsFarAsItCanBeUsed) {
    // The shift is done in off_t because the result, 2 to the power 34, does not fit in a 32-bit
    // int.
    constexpr off_t kSixteenGibibytes = off_t{16} << 30;
    { std::ofstream create(folder / "huge.bin"); }
    // truncate extends the empty file without writing data; the new part reads as zeros and takes
    // up little or no disk space where sparse files are supported.
    if (::truncate(path("huge.bin").c_str(), kSixteenGibibytes) != 0) GTEST_SKIP() << "no sparse files here";

    // Status 1 in these three runs means that the file was opened and its contents refused. A run
    // that tried to load all 16 GiB could exhaust memory first.
    const ProgramRun decompress = run_tiles({"decompress", path("huge.bin"), path("out.bin")});
    EXPECT_EQ(decompress.status, 1) << decompress.err;
    EXPECT_THAT(decompress.err, HasSubstr("Bad compressed data"));

    const ProgramRun compress = run_tiles({"compress", path("huge.bin"), path("out.bin")});
    EXPECT_EQ(compress.status, 1) << compress.err;
    EXPECT_THAT(compress.err, HasSubstr("holds more than 65,536 bytes"));

    const ProgramRun info = run_tiles({"info", path("huge.bin")});
    EXPECT_EQ(info.status, 1) << info.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

}  // namespace
}  // namespace tessaloon::cli
