/*
 * Checks how a command template typed as one line becomes the argument list of a program.
 * split_command_words cuts the line into words, quoted_command_word does the reverse for a single
 * word, and command_for_file then puts a file's path into the finished words. The tables pair each
 * input with its exact result.
 */
#include "io/command_words.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace tessaloon::io {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
    const char* name;
    const char* line;
    // Empty means the line must be refused as a whole, with no partial list of words.
    std::optional<Words> words;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitCommandWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandWordsTest, splits_as_a_shell_would) {
    EXPECT_EQ(split_command_words(GetParam().line), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandWordsTest,
    ::testing::Values(
        SplitCase{"plain_words", "mednafen  -force_module snes\t%f", Words{"mednafen", "-force_module", "snes", "%f"}},
        SplitCase{"single_quotes_keep_blanks_and_backslashes", R"('/opt/my emu/run' '\n' %f)",
                  Words{"/opt/my emu/run", R"(\n)", "%f"}},
        SplitCase{"double_quotes_keep_blanks_and_single_quotes", R"(retroarch -L "/usr/lib/core's dir/x.so" %f)",
                  Words{"retroarch", "-L", "/usr/lib/core's dir/x.so", "%f"}},
        SplitCase{"backslash_in_double_quotes_escapes_only_four", R"("a\"b\\c\$d\x")", Words{R"(a"b\c$d\x)"}},
        SplitCase{"backslash_outside_quotes_keeps_a_blank", R"(my\ emu %f)", Words{"my emu", "%f"}},
        SplitCase{"quotes_join_with_the_word_around_them", R"(--rom="%f"x '--a'b)", Words{"--rom=%fx", "--ab"}},
        SplitCase{"empty_quotes_are_an_empty_word", R"(emu '' "")", Words{"emu", "", ""}},
        SplitCase{"nothing_is_expanded", "emu $HOME ~ *.smc `date`", Words{"emu", "$HOME", "~", "*.smc", "`date`"}},
        SplitCase{"open_single_quote", "emu 'file", std::nullopt},
        SplitCase{"open_double_quote", R"(emu "file\")", std::nullopt},
        SplitCase{"backslash_at_the_end", R"(emu \)", std::nullopt}, SplitCase{"blanks_only", " \t ", std::nullopt}));

// The word "run" in front makes the empty word visible: it must come back as a second, empty word
// and not vanish.
TEST(QuotedCommandWordTest, splitting_gives_every_word_back) {
    for (const std::string word : {"mednafen", "/usr/lib/x86_64-linux-gnu/libretro/core.so", "my emu", "it's", "",
                                   "a\\b", "$HOME", "\"q\"", "tab\there"}) {
        EXPECT_EQ(split_command_words("run " + quoted_command_word(word)), (Words{"run", word})) << word;
    }
    // The round trip would also pass with needless quotes, so a plain path is checked to stay as
    // it is.
    EXPECT_EQ(quoted_command_word("/usr/bin/mednafen"), "/usr/bin/mednafen");
}

struct FileCase {
    const char* name;
    Words words;
    Words command;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class CommandForFileTest : public ::testing::TestWithParam<FileCase> {};

// The path contains a blank and must still stay within one argument, because it is put in after
// the splitting.
TEST_P(CommandForFileTest, puts_the_file_where_the_template_says) {
    EXPECT_EQ(command_for_file(GetParam().words, "/state/run/my cave.smc"), GetParam().command);
}

// A doubled percent is used up before the f is looked at, so "%%f" gives the text "%f" and counts
// as no place. The file is then added at the end, as it is when the template has no %f.
INSTANTIATE_TEST_SUITE_P(
    Templates, CommandForFileTest,
    ::testing::Values(
        FileCase{"a_word_of_its_own", {"emu", "%f", "-x"}, {"emu", "/state/run/my cave.smc", "-x"}},
        FileCase{"inside_a_word", {"emu", "--rom=%f"}, {"emu", "--rom=/state/run/my cave.smc"}},
        FileCase{"twice", {"emu", "%f", "%f"}, {"emu", "/state/run/my cave.smc", "/state/run/my cave.smc"}},
        FileCase{"a_doubled_percent_is_one", {"emu", "100%%", "%%f"}, {"emu", "100%", "%f", "/state/run/my cave.smc"}},
        FileCase{"no_place_given", {"emu", "-fs"}, {"emu", "-fs", "/state/run/my cave.smc"}}));

}  // namespace
}  // namespace tessaloon::io
