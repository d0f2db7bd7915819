/*
 * Splits a command's words into operands, a help flag and options checked against their
 * declarations. parse_command_line walks the words once and hands each option to take_option,
 * which finds its declaration, rules out repeats and rivals, and checks the value before storing
 * it. Values are kept as text and turned into numbers when asked for, with the same parse_number
 * that accepted them. The first word that does not fit ends the parse with its reason.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <charconv>

namespace tessaloon::cli {

namespace {

// Ranges this short are choices, and the refusal lists them whole.
constexpr std::uint32_t kLargestListedRange = 999;

const Option* find_option(std::span<const Option> options, std::string_view name) {
    const auto found = std::ranges::find(options, name, &Option::name);
    return found == options.end() ? nullptr : &*found;
}

// File names are not checked here, so a missing file only shows when the command opens it.
bool accepts(const Option& option, std::string_view value) {
    switch (option.kind) {
    case ValueKind::number: return parse_number(value, option.largest).has_value();
    case ValueKind::choice: return std::ranges::find(option.choices, value) != option.choices.end();
    case ValueKind::file:
    case ValueKind::none: break;
    }
    return true;
}

// The value given with an option is one it takes, or why not.
Status<> value_refusal(const Option& option, std::string_view value) {
    if (accepts(option, value)) return {};
    return fail(std::string(option.name) + " takes " + accepted_values(option) + ", not '" + std::string(value) + "'");
}

// The option of the same group given before this one, if any.
const Option* rival_given(const CommandLine& line, const Option& option, std::span<const Option> options) {
    // Ungrouped options all have an empty group name; without this test they would count as rivals
    // of each other.
    if (option.group.empty()) return nullptr;
    for (const Option& other : options) {
        if (&other != &option && other.group == option.group && line.has(other)) return &other;
    }
    return nullptr;
}

// Takes the option in `words[i]`, and its value from the same or the next word; refused when
// the words do not fit the option's declaration.
Status<> take_option(CommandLine& line, std::span<const std::string_view> words, std::size_t& i,
                     std::span<const Option> options) {
    const std::string_view word = words[i];
    // "--offset=5" splits at position 8 into "--offset" and "5". A word with a single dash is not
    // split and is looked up whole.
    const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    const std::string_view name = word.substr(0, equals);
    const Option* option = find_option(options, name);
    if (option == nullptr) return fail("unknown option " + std::string(name));
    if (line.has(*option)) return fail(std::string(name) + " given twice");
    if (const Option* rival = rival_given(line, *option, options)) {
        return fail("give " + std::string(rival->name) + " or " + std::string(name) + ", not both");
    }
    if (option->kind == ValueKind::none) {
        // Even an empty value, as in "--dry-run=", is refused.
        if (equals != std::string_view::npos) return fail(std::string(name) + " takes no value");
        line.add(*option, {});
        return {};
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
        value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
        // Moves the caller's index on, so the loop does not read the value again as an operand.
        // The next word is taken even if it starts with a dash: in "--offset --help" the second
        // word is the value, and no help is asked for.
        value = words[++i];
    } else {
        return fail(std::string(name) + " needs a value");
    }
    // Checked before it is stored, so number() later finds text that parses.
    if (Status<> taken = value_refusal(*option, value); !taken) return taken;
    line.add(*option, value);
    return {};
}

}  // namespace

std::string words_or(std::span<const std::string_view> words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The last word is joined with " or " and those before it with commas; a single word gets
        // neither.
        if (i != 0) text += i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}

bool CommandLine::has(const Option& option) const { return value(option).has_value(); }

std::optional<std::string_view> CommandLine::value(const Option& option) const {
    // Options are matched by name, so a copy of a declaration finds the value too.
    for (const auto& [name, text] : given_) {
        if (name == option.name) return text;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> CommandLine::number(const Option& option) const {
    const auto text = value(option);
    return text ? parse_number(*text, option.largest) : std::nullopt;
}

// Only views are stored, so the words and the option's name must outlive the CommandLine.
void CommandLine::add(const Option& option, std::string_view value) { given_.emplace_back(option.name, value); }

Result<CommandLine> parse_command_line(std::span<const std::string_view> words, std::span<const Option> options) {
    CommandLine line;
    bool options_ended = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // A lone "-" is an operand, since it can name standard output. After "--" every word is an
        // operand, a second "--" included.
        if (options_ended || !word.starts_with('-') || word == "-") {
            line.operands.push_back(word);
        } else if (word == "--") {
            options_ended = true;
        } else if (word == kHelpOption.name || word == kShortHelp) {
            // Parsing goes on after a help request, so a wrong word further on is still refused.
            line.help = true;
        } else if (Status<> taken = take_option(line, words, i, options); !taken) {
            return Failure{taken.error()};
        }
    }
    return line;
}

std::optional<std::uint32_t> parse_number(std::string_view text, std::uint32_t largest) {
    int base = 10;
    // std::from_chars does not take the prefix itself, so it is removed and the base chosen here.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Reached with nothing left by an empty value and by a bare "0x".
    if (text.empty()) return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // Refuses text that is no number or overflows 32 bits, text with something after the digits
    // such as "12k", and numbers above the limit. A minus sign fails too, because the target is
    // unsigned.
    if (error != std::errc{} || end != text.data() + text.size() || number > largest) return std::nullopt;
    return number;
}

std::string accepted_values(const Option& option) {
    switch (option.kind) {
    case ValueKind::number:
        // A largest value of 19 reads "0..19"; from 1,000 on the limit is put in words, with the
        // note on hexadecimal.
        if (option.largest <= kLargestListedRange) return "0.." + std::to_string(option.largest);
        return (option.largest == kAnyNumber ? std::string("a number")
                                             : "a number up to " + std::to_string(option.largest)) +
               " (decimal, or hexadecimal after 0x)";
    case ValueKind::choice: return words_or(option.choices);
    case ValueKind::file: return "a file name";
    case ValueKind::none: break;
    }
    return "no value";
}

}  // namespace tessaloon::cli
