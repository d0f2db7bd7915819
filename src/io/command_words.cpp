/*
 * Turns a command line into words, words back into quoted text, and a command template into the
 * command for one file. The file is put in after the template has been split, so a file name with
 * blanks or quotes stays within one word. Nothing here runs a command.
 */
#include "io/command_words.hpp"

namespace tessaloon::io {

namespace {

constexpr std::string_view kBlanks = " \t\n";
// The characters a backslash keeps their meaning from inside double quotes.
constexpr std::string_view kEscapedInDoubleQuotes = "\"\\$`";

bool is_blank(char c) { return kBlanks.find(c) != std::string_view::npos; }

}  // namespace

std::optional<std::vector<std::string>> split_command_words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word at all: a '' b gives three words, the middle one
    // empty.
    bool in_word = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (is_blank(c)) {
            if (in_word) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word
            // starts.
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word += line.substr(i + 1, end - i - 1);
            // Leaves i on the closing quote, which the loop then steps over. The word goes on
            // after it, so a'b c'd is the single word ab cd.
            i = end;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Before any other character the backslash is kept as text, so "\n" in double
                // quotes gives both characters.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    kEscapedInDoubleQuotes.find(line[i + 1]) != std::string_view::npos) {
                    ++i;
                }
                word += line[i];
            }
            // The inner loop ran to the end of the line without meeting a closing quote.
            if (i == line.size()) return std::nullopt;
        } else if (c == '\\') {
            if (i + 1 == line.size()) return std::nullopt;
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(std::move(word));
    if (words.empty()) return std::nullopt;
    return words;
}

std::string quoted_command_word(std::string_view word) {
    constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%+,-./:=@_";
    // An empty word has to be quoted, or splitting would lose it.
    if (!word.empty() && word.find_first_not_of(kPlain) == std::string_view::npos) return std::string(word);
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> command_for_file(const std::vector<std::string>& words, const std::string& file) {
    std::vector<std::string> command;
    bool placed = false;
    for (const std::string& word : words) {
        std::string filled;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Both characters are consumed together, so "%%f" gives the text "%f" and does not
            // count as a place for the file. A % before anything else is copied as it is. The
            // inserted file name is not scanned again, so a %f within it stays.
            if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 'f' || word[i + 1] == '%')) {
                const bool is_file = word[++i] == 'f';
                filled += is_file ? file : "%";
                placed = placed || is_file;
            } else {
                filled += word[i];
            }
        }
        command.push_back(std::move(filled));
    }
    if (!placed) command.push_back(file);
    return command;
}

}  // namespace tessaloon::io
