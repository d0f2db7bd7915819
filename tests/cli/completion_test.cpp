/*
 * Has the program write its bash completion script, then runs that script in a real bash and
 * compares the completions offered with expected lists. SetUp generates the script and puts two
 * files in the folder for the file name cases. completions() starts a new bash for each case, so
 * nothing carries over between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.hpp"

namespace tessaloon::cli {
namespace {

// Completes the words after the program's name as bash would, the last word being the one
// the cursor is in, and prints each completion on a line of its own.
constexpr const char* kCompleteInBash =
    "source \"$1\" || exit 3\n"
    "shift\n"
    "COMP_WORDS=(tessaloon-tiles \"$@\")\n"
    "COMP_CWORD=$#\n"
    "_tessaloon_tiles\n"
    "printf '%s\\n' \"${COMPREPLY[@]}\"\n";

class CompletionTest : public CliTest {
protected:
    void SetUp() override {
        const ProgramRun written = run_tiles({"completion", path("completion.bash")});
        ASSERT_EQ(written.status, 0) << written.err;
        write_bytes("hack.smc", {0});
        write_bytes("palette.gpl", {0});
    }

    // bash -c takes the word after the script as $0, so "complete" fills that slot and the
    // generated file becomes $1. After the shift, $# counts just the words, which makes it the
    // index of the last one, since COMP_WORDS[0] is the program's name.
    std::string completions(const std::vector<std::string>& words) const {
        std::vector<std::string> arguments = {"--norc",        "--noprofile", "-c",
                                              kCompleteInBash, "complete",    path("completion.bash")};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const ProgramRun run = run_program("bash", arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }
};

TEST_F(CompletionTest, CompletesCommandsOptionsTheirValuesAndFiles) {
    struct Case {
        std::vector<std::string> words;
        std::string completions;
    };
    // printf applies its format once even without arguments, so an empty COMPREPLY shows as a
    // single newline, as after --offset.
    const std::vector<Case> cases = {
        {{"pa"}, "palette-convert\npatch\n"},
        {{"--v"}, "--version\n"},
        {{"patch", "m"}, "make\n"},
        {{"patch", "apply", "--head"}, "--headerless\n--headered\n"},
        {{"info", "--"}, "--json\n--help\n"},
        {{"palette-convert", "--to", ""}, "gpl\nraw\njasc\n"},
        {{"palette-convert", "--to", "=", "j"}, "jasc\n"},
        {{"palette-convert", "--to=r"}, "--to=raw\n"},
        {{"patch", "make", "--format", "b"}, "bps\n"},
        {{"decompress", "--offset", ""}, "\n"},
        {{"tiles-to-png", "--palette", path("pal")}, path("palette.gpl") + "\n"},
        {{"info", path("ha")}, path("hack.smc") + "\n"},
        {{"help", "patch", "i"}, "info\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(completions(test.words), test.completions) << ::testing::PrintToString(test.words);
    }
}

}  // namespace
}  // namespace tessaloon::cli
