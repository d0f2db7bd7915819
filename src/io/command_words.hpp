#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaloon::io {

// Splits a command line into its words as a POSIX shell would, without running one: blanks
// separate words; single quotes keep everything up to the next one; double quotes keep
// everything but a backslash before " \ $ or `; a backslash outside quotes keeps the next
// character. Nothing is expanded. Nothing when a quote is left open or the line holds no word.
std::optional<std::vector<std::string>> split_command_words(std::string_view line);

// The word as a command line writes it so that splitting gives it back: as it is when it holds
// nothing a shell treats specially, otherwise in single quotes.
std::string quoted_command_word(std::string_view word);

// The words of a command template with the file in place of each %f ("%%" is one %). A template
// without %f gets the file as its last word.
std::vector<std::string> command_for_file(const std::vector<std::string>& words, const std::string& file);

}  // namespace tessaloon::io
