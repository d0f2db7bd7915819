/*
 * Runs the benchmark command on generated files and checks its exit status, table and error text.
 * The expected stream sizes are not constants: the test first runs compress on the same files,
 * with and without --smallest, and measures what it wrote, so both commands must agree. The table
 * is split into lines and then into words, which keeps column padding out of the comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using BenchmarkCommandTest = CliTest;

// A newline at the end of the text adds no empty line, so the counts checked below are those of
// printed lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A stream's size as a share of its file's, as the command prints it.
std::string percent(const std::string& part, const std::string& whole) {
    // One decimal and a percent sign: "1" of "8" gives "12.5%". The whole must not be zero.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * std::stod(part) / std::stod(whole));
    return text;
}

TEST_F(BenchmarkCommandTest, GivesEachFilesStreamSizesAsCompressWritesThemAndTheirTotals) {
    write_bytes("tiles.bin", testing::tile_like_bytes(28673, 4));
    write_bytes("pieces.bin", testing::piece_first_bytes(4096, 5));
    std::size_t greedy_total = 0, smallest_total = 0;
    std::vector<std::vector<std::string>> expected;
    for (const std::string name : {"tiles.bin", "pieces.bin"}) {
        ASSERT_EQ(run_tiles({"compress", path(name), path("greedy.stream")}).status, 0);
        ASSERT_EQ(run_tiles({"compress", "--smallest", path(name), path("smallest.stream")}).status, 0);
        const std::size_t greedy = read_bytes("greedy.stream").size();
        const std::size_t smallest = read_bytes("smallest.stream").size();
        greedy_total += greedy;
        smallest_total += smallest;
        expected.push_back(
            {path(name), std::to_string(read_bytes(name).size()), std::to_string(greedy), std::to_string(smallest)});
    }
    // The total row's percentages are worked out from these sums, over 28673 + 4096 = 32769 bytes,
    // not averaged from the rows above.
    expected.push_back(
        {"total", std::to_string(28673 + 4096), std::to_string(greedy_total), std::to_string(smallest_total)});

    // The files go in the order of the loop above, because rows are compared by position.
    const ProgramRun run = run_tiles({"benchmark", path("tiles.bin"), path("pieces.bin")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("greedy-enc greedy-dec smallest-enc smallest-dec (MB/s)"));
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const auto words = words_of(lines[row + 1]);
        ASSERT_EQ(words.size(), 10u) << lines[row + 1];
        EXPECT_EQ(words[0], expected[row][0]);
        EXPECT_EQ(words[1], expected[row][1]);
        EXPECT_EQ(words[2], expected[row][2]);
        EXPECT_EQ(words[4], expected[row][3]);
        EXPECT_EQ(words[3], percent(expected[row][2], expected[row][1]));
        EXPECT_EQ(words[5], percent(expected[row][3], expected[row][1]));
        // Speeds depend on the machine: each is a number, however slow the build.
        for (std::size_t speed = 6; speed < 10; ++speed) {
            // std::stod stops at the first character that is no part of a number; comparing
            // lengths makes trailing text fail too.
            std::size_t parsed = 0;
            EXPECT_GE(std::stod(words[speed], &parsed), 0.0) << lines[row + 1];
            EXPECT_EQ(parsed, words[speed].size()) << lines[row + 1];
        }
    }
}

TEST_F(BenchmarkCommandTest, RefusesAFileTooLongForOneStreamAndGoesOnWithTheOthers) {
    // One byte over the limit of 65,536.
    write_bytes("long.bin", std::vector<std::uint8_t>(65537, 1));
    write_bytes("short.bin", std::vector<std::uint8_t>(100, 1));
    const ProgramRun run = run_tiles({"benchmark", path("long.bin"), path("short.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("holds more than 65,536 bytes"));
    EXPECT_THAT(run.out, HasSubstr("short.bin"));
    // Three lines are the heading, the row of short.bin and the total: the refused file gets no
    // row.
    EXPECT_EQ(lines_of(run.out).size(), 3u);
}

TEST_F(BenchmarkCommandTest, WantsAFile) {
    const ProgramRun run = run_tiles({"benchmark"});
    // Wrong arguments give status 2, where a refused file gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("expects one file or more"));
}

}  // namespace
}  // namespace tessaloon::cli
