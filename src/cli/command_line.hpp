#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/option.hpp"
#include "text/result.hpp"

namespace tessaloon::cli {

// A command's words taken apart by its declared options.
class CommandLine {
public:
    std::vector<std::string_view> operands;
    bool help = false;

    bool has(const Option& option) const;
    // The word given with the option, if it was given.
    std::optional<std::string_view> value(const Option& option) const;
    // The number given with a number option, already checked against its largest.
    std::optional<std::uint32_t> number(const Option& option) const;

    void add(const Option& option, std::string_view value);

private:
    std::vector<std::pair<std::string_view, std::string_view>> given_;
};

// Splits a command's words into operands and options. An option's value follows it as the
// next word or after '=' ("--offset=5"); an option may be given once. "--help" or "-h" asks
// for the command's help; "--" ends the options, so that a file may be named "--json". Words
// that do not make a command line of this command are refused with why.
Result<CommandLine> parse_command_line(std::span<const std::string_view> words, std::span<const Option> options);

// A non-negative number in decimal or with a 0x prefix in hexadecimal, at most `largest`.
std::optional<std::uint32_t> parse_number(std::string_view text, std::uint32_t largest);

// "a, b or c".
std::string words_or(std::span<const std::string_view> words);

// What a value option takes, as its refusal says it: "0..5", "a number up to 65536", "bps or ips".
std::string accepted_values(const Option& option);

}  // namespace tessaloon::cli
