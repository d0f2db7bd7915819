/*
 * Exercises the compress and decompress commands through real files. Round trips show that a
 * compressed stream expands to its input, also when the stream sits inside a larger file or the
 * smallest encoding is asked for. The other tests feed damaged streams, sizes past the limit and
 * unusable paths, and check that a failed run leaves the folder and older outputs untouched. Exit
 * status 1 stands for refused data and 2 for a file that cannot be read or written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using StreamCommandsTest = CliTest;

TEST_F(StreamCommandsTest, CompressedFilesDecompressToTheSameBytes) {
    // The sizes run from nothing at all to 65536 bytes, the largest input that compress accepts.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0x42},
        testing::tile_like_bytes(28673, 3),
        testing::noise_bytes(1000, 4),
        testing::tile_like_bytes(65536, 5),
    };
    for (const auto& input : inputs) {
        write_bytes("in.bin", input);
        const ProgramRun compressed = run_tiles({"compress", path("in.bin"), path("stream.bin")});
        ASSERT_EQ(compressed.status, 0) << compressed.err;
        const std::vector<std::uint8_t> stream = read_bytes("stream.bin");
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(stream.empty());
        EXPECT_EQ(stream.back(), 0xFF) << "a stream ends with its end marker";
        // Bounds the growth on data that does not compress. For the 1000 noise bytes the division
        // gives 27, so the stream may take 1000 + 27 + 3 = 1030 bytes; for the empty input it may
        // take 3.
        EXPECT_LE(stream.size(), input.size() + input.size() / 36 + 3);

        const ProgramRun expanded = run_tiles({"decompress", path("stream.bin"), path("out.bin")});
        ASSERT_EQ(expanded.status, 0) << expanded.err;
        EXPECT_EQ(read_bytes("out.bin"), input) << input.size() << " bytes";
        EXPECT_THAT(expanded.out, HasSubstr(std::to_string(input.size())));
    }
}

TEST_F(StreamCommandsTest, CompressWithSmallestWritesAShorterStreamThatDecompressesToTheSameBytes) {
    const std::vector<std::uint8_t> input = testing::piece_first_bytes(28673, 6);
    write_bytes("in.bin", input);
    ASSERT_EQ(run_tiles({"compress", path("in.bin"), path("greedy.bin")}).status, 0);
    const ProgramRun compressed = run_tiles({"compress", "--smallest", path("in.bin"), path("smallest.bin")});
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    const std::size_t smallest = read_bytes("smallest.bin").size();
    // Strictly smaller, so the input must be one on which the default method leaves something to
    // gain. An input that both methods pack equally well would fail here.
    EXPECT_LT(smallest, read_bytes("greedy.bin").size());
    EXPECT_EQ(compressed.out, "Compressed 28673 bytes into " + std::to_string(smallest) + "\n");

    ASSERT_EQ(run_tiles({"decompress", path("smallest.bin"), path("out.bin")}).status, 0);
    EXPECT_EQ(read_bytes("out.bin"), input);
}

TEST_F(StreamCommandsTest, DecompressesAStreamAtAnOffsetInDecimalOrHex) {
    const std::vector<std::uint8_t> input = testing::tile_like_bytes(4096, 9);
    write_bytes("in.bin", input);
    ASSERT_EQ(run_tiles({"compress", path("in.bin"), path("stream.bin")}).status, 0);
    // The stream starts right after 0x1234 filler bytes, which is 4660 in decimal, so the three
    // spellings below name the same place.
    std::vector<std::uint8_t> image(0x1234, 0xEE);
    const std::vector<std::uint8_t> stream = read_bytes("stream.bin");
    image.insert(image.end(), stream.begin(), stream.end());
    image.insert(image.end(), 100, 0xEE);  // bytes after the end marker are not read
    write_bytes("image.bin", image);
    for (const std::string offset : {"4660", "0x1234", "0X1234"}) {
        // Without this, a run that wrote nothing could pass on the output of the round before.
        std::filesystem::remove(folder / "out.bin");
        const ProgramRun run = run_tiles({"decompress", path("image.bin"), path("out.bin"), "--offset", offset});
        ASSERT_EQ(run.status, 0) << offset << ": " << run.err;
        EXPECT_EQ(read_bytes("out.bin"), input) << offset;
    }
}

TEST_F(StreamCommandsTest, AStreamThatWouldPassTheLimitIsRefused) {
    write_bytes("in.bin", testing::tile_like_bytes(2000, 2));
    ASSERT_EQ(run_tiles({"compress", path("in.bin"), path("stream.bin")}).status, 0);
    const ProgramRun exact = run_tiles({"decompress", path("stream.bin"), path("out.bin"), "--limit", "2000"});
    EXPECT_EQ(exact.status, 0) << exact.err;
    // 0x7CF is 1999, one byte less than the stream produces, while the run above allows exactly
    // its 2000 bytes. Together they pin the limit as inclusive.
    const ProgramRun short_limit = run_tiles({"decompress", path("stream.bin"), path("short.bin"), "--limit", "0x7CF"});
    EXPECT_EQ(short_limit.status, 1);
    EXPECT_THAT(short_limit.err,
                HasSubstr("Bad compressed data: the stream produces more bytes than the limit allows"));
    EXPECT_FALSE(std::filesystem::exists(folder / "short.bin"));
}

TEST_F(StreamCommandsTest, ABadStreamWritesNothingAndLeavesAnOldOutputAlone) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        std::string says;
    };
    // The offsets in the messages are those of the failing command's first byte. In the first case
    // 0x03 takes four literal bytes, so the missing command would start at 1 + 4 = 5. In the
    // fourth, 0x00 and its single byte 9 fill offsets 0 and 1, which puts the unknown command at
    // 2. In the last, the copy is the very first command, so there is no output yet to copy from.
    const std::vector<Case> cases = {
        {"no end marker",
         {0x03, 1, 2, 3, 4},
         "the stream ends before its end marker, in the command at stream offset 5"},
        {"a literal running off the file",
         {0x1F, 1, 2},
         "the stream ends before its end marker, in the command at stream offset 0"},
        {"an empty file", {}, "the stream ends before its end marker"},
        {"command code 7",
         {0x00, 9, 0xFC, 0x00, 0x00, 0x00, 0xFF},
         "unknown command, in the command at stream offset 2 (byte 2 of"},
        {"a backward copy from before the output",
         {0xC1, 0x00, 0x00, 0xFF},
         "copy source out of range, in the command at stream offset 0"},
    };
    for (const Case& test : cases) {
        write_bytes("bad.bin", test.stream);
        // An older output is put in place for each case, to show that a failed run does not
        // truncate it.
        write_bytes("out.bin", {'o', 'l', 'd'});
        const ProgramRun run = run_tiles({"decompress", path("bad.bin"), path("out.bin")});
        EXPECT_EQ(run.status, 1) << test.what;
        EXPECT_THAT(run.err, HasSubstr("Bad compressed data: " + test.says)) << test.what;
        EXPECT_EQ(read_bytes("out.bin"), (std::vector<std::uint8_t>{'o', 'l', 'd'})) << test.what;
        // The exact listing also rules out a leftover temporary file.
        EXPECT_EQ(folder_entries(), (std::vector<std::string>{"bad.bin", "out.bin"})) << test.what;
    }
}

TEST_F(StreamCommandsTest, CompressRefusesAFileLargerThanAStreamCanHold) {
    // One byte more than the 65536 that the round trip test compresses successfully.
    write_bytes("big.bin", std::vector<std::uint8_t>(65537, 7));
    const ProgramRun run = run_tiles({"compress", path("big.bin"), path("stream.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("65,536"));
    EXPECT_THAT(run.err, HasSubstr("big.bin"));
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"big.bin"});
}

TEST_F(StreamCommandsTest, FilesThatCannotBeReadOrWrittenAreNamedWithTheReason) {
    write_bytes("in.bin", {1, 2, 3});
    // A valid stream is needed so that the decompress case with no-folder fails on writing its
    // output and not on reading its input.
    ASSERT_EQ(run_tiles({"compress", path("in.bin"), path("stream.bin")}).status, 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string names;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{"compress", path("missing.bin"), path("x.bin")}, "missing.bin", "No such file or directory"},
        {{"decompress", path("missing.bin"), path("x.bin")}, "missing.bin", "No such file or directory"},
        {{"compress", path("in.bin"), path("no-folder/x.bin")}, "no-folder/x.bin", "No such file or directory"},
        {{"decompress", path("stream.bin"), path("no-folder/x.bin")}, "no-folder/x.bin", "No such file or directory"},
        {{"compress", folder.path().string(), path("x.bin")}, folder.path().filename().string(), "Is a directory"},
    };
    for (const Case& test : cases) {
        const ProgramRun run = run_tiles(test.arguments);
        EXPECT_EQ(run.status, 2) << test.arguments[0] << " " << test.names;
        EXPECT_THAT(run.err, HasSubstr(test.names));
        EXPECT_THAT(run.err, HasSubstr(test.reason));
    }
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.bin", "stream.bin"}));
}

TEST_F(StreamCommandsTest, AFileThatCannotBeReplacedIsLeftAsItWas) {
    write_bytes("in.bin", {1, 2, 3});
    // A directory in the place of the output cannot be replaced by a file, whichever user runs the
    // test.
    std::filesystem::create_directory(folder / "out");
    const ProgramRun run = run_tiles({"compress", path("in.bin"), path("out")});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("out"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out"));
    EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.bin", "out"}));
}

TEST_F(StreamCommandsTest, ReplacingAnOutputKeepsItsPermissions) {
    write_bytes("in.bin", {1, 2, 3});
    write_bytes("stream.bin", {0});
    // The mode is set explicitly, so that the check does not depend on the umask under which the
    // file was created.
    std::filesystem::permissions(folder / "stream.bin", std::filesystem::perms(0640));
    ASSERT_EQ(run_tiles({"compress", path("in.bin"), path("stream.bin")}).status, 0);
    EXPECT_EQ(std::filesystem::status(folder / "stream.bin").permissions(), std::filesystem::perms(0640));
    // The old file held one byte. A larger one proves that the output was really replaced, since
    // an untouched file would have kept its permissions too.
    EXPECT_GT(read_bytes("stream.bin").size(), 1u);
}

}  // namespace
}  // namespace tessaloon::cli
