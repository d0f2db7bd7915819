/*
 * Holds the command line interface to its own help texts. One table lists the commands with their
 * options, and the tests compare it with what the program prints and accepts, so a change to an
 * option must be made in both places. Further tests cover the ways to write an option's value, the
 * ways to ask for help, and command lines that must be refused. Help goes to standard output with
 * status 0, while a wrong command line gets status 2, a message on standard error and a pointer to
 * --help.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "version.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using UsageTest = CliTest;

// Each command with every option it accepts, as the user types it ("--offset=0" for one that
// takes a value).
struct CommandOptions {
    // One word, or two for the subcommands of patch. The help tests look for the first word in the
    // usage line and in the command list.
    std::vector<std::string> command;
    // The values are passed to the program as they stand, so each must be one that its option
    // accepts.
    std::vector<std::string> options;
};

// The help texts are compared with this table exactly: an option missing here fails the test just
// as one missing from the help does.
const std::vector<CommandOptions> kCommandOptions = {
    {{"compress"}, {"--smallest"}},
    {{"decompress"}, {"--offset=0", "--address=0xC00000", "--limit=16"}},
    {{"resave"}, {"--smallest", "--backups=3", "--overwrite-foreign"}},
    {{"info"}, {"--json"}},
    {{"demo"}, {}},
    {{"export"}, {"--palette=1", "--subpalette=5", "--columns=16", "--no-pictures"}},
    {{"import"}, {"--backups=3", "--overwrite-foreign"}},
    {{"tiles-to-png"}, {"--palette=colours.gpl", "--subpalette=15", "--columns=32"}},
    {{"png-to-tiles"}, {"--palette=colours.gpl", "--subpalette=15", "--columns=16"}},
    {{"palette-convert"}, {"--to=jasc"}},
    {{"benchmark"}, {}},
    {{"patch", "make"}, {"--format=ips", "--headerless", "--headered"}},
    {{"patch", "apply"}, {"--headerless", "--headered"}},
    {{"patch", "info"}, {}},
    {{"help"}, {}},
    {{"completion"}, {}},
};

// Without an equals sign find returns npos and substr keeps the whole string, so "--offset=0"
// gives "--offset" and "--json" stays as it is.
std::string option_name(const std::string& option) { return option.substr(0, option.find('=')); }

// The first list is taken by value, so the caller's words, such as those in kCommandOptions, are
// left unchanged.
std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// The options a help text names: each "--" followed by a lowercase word, hyphens included.
std::set<std::string> options_named_in(const std::string& help) {
    const auto in_name = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    std::set<std::string> names;
    for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        std::size_t end = at + 2;
        // The size is tested first, so that a "--" at the very end of the text is not read past. A
        // "--" without a lowercase letter after it is no option, and the search moves on behind
        // it.
        if (end == help.size() || help[end] < 'a' || help[end] > 'z') continue;
        while (end < help.size() && in_name(help[end])) ++end;
        names.insert(help.substr(at, end - at));
        // The loop adds 2 before it searches again, so this makes it resume exactly at end. For
        // "--json" found at 10, end is 16, at becomes 14 and the next search starts at 16.
        at = end - 2;
    }
    return names;
}

// Every command's help names each option the command accepts, and names no other.
TEST_F(UsageTest, EveryCommandsHelpNamesExactlyTheOptionsItAccepts) {
    for (const CommandOptions& entry : kCommandOptions) {
        const std::string name = ::testing::PrintToString(entry.command);
        const ProgramRun help = run_tiles(with(entry.command, {"--help"}));
        ASSERT_EQ(help.status, 0) << name << help.err;
        EXPECT_THAT(help.out, StartsWith("Usage: tessaloon-tiles " + entry.command.front())) << name;
        // Asking through the help command must print the very text that the command's own --help
        // prints.
        EXPECT_EQ(run_tiles(with({"help"}, entry.command)).out, help.out) << name;

        // The help texts name --help itself, though the table leaves it out.
        std::set<std::string> accepted = {"--help"};
        for (const std::string& option : entry.options) {
            accepted.insert(option_name(option));
            // The two spaces before and the one after match a row of the option list; a mention in
            // the usage line such as "[--json]" does not count as an explanation.
            EXPECT_THAT(help.out, HasSubstr("  " + option_name(option) + " "))
                << name << " does not explain " << option;
            // Asking for help after the option shows that the option was taken.
            const ProgramRun taken = run_tiles(with(entry.command, {option, "--help"}));
            EXPECT_EQ(taken.status, 0) << name << " refuses " << option << ": " << taken.err;
        }
        // Comparing whole sets catches both an accepted option that the help leaves out and a
        // named one that the table does not know.
        EXPECT_EQ(options_named_in(help.out), accepted) << name;
    }
}

TEST_F(UsageTest, TheProgramTellsItsVersionAndListsEveryCommand) {
    const ProgramRun version = run_tiles({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tessaloon-tiles ") + kVersion + "\n");

    const ProgramRun help = run_tiles({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("\n  --version "));
    // The line break, the indent and the space after the name tie the match to a row of the
    // command list, so a name used within a sentence is not enough. The patch entries all look for
    // the same row, and their subcommands are checked below.
    for (const CommandOptions& entry : kCommandOptions)
        EXPECT_THAT(help.out, HasSubstr("\n  " + entry.command.front() + " ")) << entry.command.front();
    EXPECT_EQ(run_tiles({"help"}).out, help.out);
    const ProgramRun patch = run_tiles({"patch", "--help"});
    for (const char* subcommand : {"make", "apply", "info"})
        EXPECT_THAT(patch.out, HasSubstr("\n  " + std::string(subcommand) + " ")) << subcommand;
}

TEST_F(UsageTest, AnOptionsValueMayFollowAnEqualsSign) {
    // The stream starts at offset 1: 0x00 takes the single literal byte 0x2A and 0xFF ends it.
    // Reading from offset 0 would take 0x77 as a command, so an ignored option cannot give the
    // expected output.
    write_bytes("in.bin", {0x77, 0x00, 0x2A, 0xFF});
    for (const std::vector<std::string>& offset :
         std::vector<std::vector<std::string>>{{"--offset=1"}, {"--offset", "1"}, {"--offset=0x1"}}) {
        // Each spelling has to write the file anew, or the result of an earlier one would hide its
        // failure.
        std::filesystem::remove(folder / "out.bin");
        const ProgramRun run = run_tiles(with({"decompress", path("in.bin"), path("out.bin")}, offset));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_bytes("out.bin"), std::vector<std::uint8_t>{0x2A}) << offset.front();
    }
}

TEST_F(UsageTest, EveryCommandExplainsItselfOnHelp) {
    struct Case {
        std::vector<std::string> arguments;
        std::string starts;
    };
    // Besides --help this covers the short -h, and a resave with one file instead of two, where
    // the request for help must win over the wrong number of files.
    const std::vector<Case> cases = {
        {{"--help"}, "Usage: tessaloon-tiles COMMAND"},
        {{"compress", "--help"}, "Usage: tessaloon-tiles compress IN OUT"},
        {{"decompress", "-h"}, "Usage: tessaloon-tiles decompress IN OUT [--offset N | --address A] [--limit N]"},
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
    // The file is one byte long, which is what makes --offset 2 lie past its end below.
    write_bytes("in.bin", {0xFF});
    const std::string in = path("in.bin");
    const std::string out = path("out.bin");
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    // Several values sit just outside what is accepted: 0x100000000 is the first number that needs
    // more than 32 bits, 65537 is one above the largest limit, and --subpalette 6 and 16 and
    // --palette 60 are one above their ranges. An option given twice is refused even when both
    // values agree. With no arguments the usage text appears as an error, unlike after --help.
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
        {{"decompress", in, out, "--offset", "1", "--offset=1"}, "--offset given twice"},
        {{"info", in, "--json", "--json"}, "--json given twice"},
        {{"info", in, "--json=yes"}, "--json takes no value"},
        {{"decompress", in, out, "--limit="}, "--limit takes a number up to 65536"},
        {{"export", in, out, "--subpalette", "6"}, "--subpalette takes 0..5"},
        {{"export", in, out, "--palette=60"}, "--palette takes 0..59"},
        {{"tiles-to-png", in, out, "--subpalette=16"}, "--subpalette takes 0..15"},
        {{"patch", "make", in, in, out, "--format=ups"}, "--format takes bps or ips, not 'ups'"},
        {{"palette-convert", in, out, "--to", "act"}, "--to takes gpl, raw or jasc, not 'act'"},
        {{"patch", "apply", in, in, out, "--headered", "--headerless"}, "give --headered or --headerless, not both"},
        {{"help", "squash"}, "there is no command 'squash'"},
        {{"help", "patch", "mend"}, "there is no command 'patch mend'"},
        {{"--frobnicate"}, "tessaloon-tiles: unknown option --frobnicate\n"},
    };
    for (const Case& test : cases) {
        const ProgramRun run = run_tiles(test.arguments);
        EXPECT_EQ(run.status, 2) << test.says;
        EXPECT_THAT(run.err, HasSubstr(test.says));
        EXPECT_THAT(run.err, HasSubstr("--help"));
    }
    // None of the refused runs may have created out.bin.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"in.bin"});
}

TEST_F(UsageTest, AcceptsTheLargestLimitAndAnOffsetAtTheVeryEnd) {
    write_bytes("in.bin", {0x00, 0x2A, 0xFF});
    // 0x10000 is 65536, the largest limit allowed; the case with 65537 above is refused.
    const ProgramRun largest = run_tiles({"decompress", path("in.bin"), path("out.bin"), "--limit", "0x10000"});
    EXPECT_EQ(largest.status, 0) << largest.err;
    EXPECT_EQ(read_bytes("out.bin"), std::vector<std::uint8_t>{0x2A});
    // Nothing lies at the end of the file, so there is no end marker to find.
    const ProgramRun at_end = run_tiles({"decompress", path("in.bin"), path("end.bin"), "--offset", "3"});
    // The offset equals the file size of 3, which is still a valid argument. The run therefore
    // fails with status 1 for bad data, and not with 2 as an offset past the end does.
    EXPECT_EQ(at_end.status, 1);
    EXPECT_THAT(at_end.err, HasSubstr("Bad compressed data"));
}

}  // namespace
}  // namespace tessaloon::cli
