#include "cli/command_line.hpp"

#include <algorithm>
#include <charconv>

namespace tessaloon::cli {

namespace {

bool is_one_of(std::string_view word, std::span<const std::string_view> names) {
    return std::ranges::find(names, word) != names.end();
}

}  // namespace

std::optional<std::string_view> CommandLine::value(std::string_view option) const {
    for (const auto& [name, text] : values) {
        if (name == option) return text;
    }
    return std::nullopt;
}

bool CommandLine::has_switch(std::string_view option) const { return is_one_of(option, switches); }

CommandLine parse_command_line(std::span<const std::string_view> words, const OptionNames& names) {
    CommandLine line;
    bool options_ended = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (options_ended || !word.starts_with('-') || word == "-") {
            line.operands.push_back(word);
        } else if (word == "--") {
            options_ended = true;
        } else if (word == "--help" || word == "-h") {
            line.help = true;
        } else if (is_one_of(word, names.switches)) {
            line.switches.push_back(word);
        } else if (is_one_of(word, names.with_value)) {
            if (i + 1 == words.size()) {
                line.error = std::string(word) + " needs a value";
                return line;
            }
            line.values.emplace_back(word, words[++i]);
        } else {
            line.error = "unknown option " + std::string(word);
            return line;
        }
    }
    return line;
}

std::optional<std::uint32_t> parse_number(std::string_view text, std::uint32_t largest) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc{} || end != text.data() + text.size() || number > largest) return std::nullopt;
    return number;
}

}  // namespace tessaloon::cli
