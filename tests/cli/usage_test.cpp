#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using UsageTest = CliTest;

TEST_F(UsageTest, EveryCommandExplainsItselfOnHelp) {
    struct Case {
        std::vector<std::string> arguments;
        std::string starts;
    };
    const std::vector<Case> cases = {
        {{"--help"}, "Usage: tessaloon-tiles COMMAND"},
        {{"compress", "--help"}, "Usage: tessaloon-tiles compress IN OUT"},
        {{"decompress", "-h"}, "Usage: tessaloon-tiles decompress IN OUT [--offset N] [--limit N]"},
        {{"resave", "a", "--help"}, "Usage: tessaloon-tiles resave IN OUT"},
        {{"info", "--help"}, "Usage: tessaloon-tiles info ROM [--json]"},
    };
    for (const Case& test : cases) {
        const ProgramRun run = run_tiles(test.arguments);
        EXPECT_EQ(run.status, 0) << test.starts;
        EXPECT_THAT(run.out, StartsWith(test.starts));
        EXPECT_EQ(run.err, "");
    }
    EXPECT_THAT(run_tiles({"--help"}).out, HasSubstr("decompress"));
}

TEST_F(UsageTest, WrongCommandLinesAreRefusedWithAPointerToHelp) {
    write_bytes("in.bin", {0xFF});
    const std::string in = path("in.bin");
    const std::string out = path("out.bin");
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{}, "Usage: tessaloon-tiles COMMAND"},
        {{"squash", in, out}, "unknown command 'squash'"},
        {{"compress", in}, "expects 2 files, got 1"},
        {{"resave", in, out, out}, "expects 2 files, got 3"},
        {{"info"}, "expects 1 file, got 0"},
        {{"compress", in, out, "--fast"}, "unknown option --fast"},
        {{"info", in, "--json", "--offset", "3"}, "unknown option --offset"},
        {{"decompress", in, out, "--offset"}, "--offset needs a value"},
        {{"decompress", in, out, "--offset", "12x"}, "--offset takes a number"},
        {{"decompress", in, out, "--offset", "-5"}, "--offset takes a number"},
        {{"decompress", in, out, "--offset", "0x"}, "--offset takes a number"},
        {{"decompress", in, out, "--offset", "0x100000000"}, "--offset takes a number"},
        {{"decompress", in, out, "--limit", "65537"}, "up to 65536"},
        {{"decompress", in, out, "--offset", "2"}, "offset 2 lies past the end"},
    };
    for (const Case& test : cases) {
        const ProgramRun run = run_tiles(test.arguments);
        EXPECT_EQ(run.status, 2) << test.says;
        EXPECT_THAT(run.err, HasSubstr(test.says));
        EXPECT_THAT(run.err, HasSubstr("--help"));
    }
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"in.bin"});
}

TEST_F(UsageTest, AcceptsTheLargestLimitAndAnOffsetAtTheVeryEnd) {
    write_bytes("in.bin", {0x00, 0x2A, 0xFF});
    const ProgramRun largest = run_tiles({"decompress", path("in.bin"), path("out.bin"), "--limit", "0x10000"});
    EXPECT_EQ(largest.status, 0) << largest.err;
    EXPECT_EQ(read_bytes("out.bin"), std::vector<std::uint8_t>{0x2A});
    // Nothing lies at the end of the file, so there is no end marker to find.
    const ProgramRun at_end = run_tiles({"decompress", path("in.bin"), path("end.bin"), "--offset", "3"});
    EXPECT_EQ(at_end.status, 1);
    EXPECT_THAT(at_end.err, HasSubstr("Bad compressed data"));
}

}  // namespace
}  // namespace tessaloon::cli
