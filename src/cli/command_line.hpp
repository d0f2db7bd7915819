#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaloon::cli {

// The options a command accepts: those that take a value ("--offset N") and plain switches.
struct OptionNames {
    std::span<const std::string_view> with_value;
    std::span<const std::string_view> switches;
};

struct CommandLine {
    std::vector<std::string_view> operands;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    std::vector<std::string_view> switches;
    bool help = false;
    // Set when the words do not make a command line of this command.
    std::string error;

    std::optional<std::string_view> value(std::string_view option) const;
    bool has_switch(std::string_view option) const;
};

// Splits a command's words into operands and options. "--help" or "-h" anywhere asks for the
// command's help; "--" ends the options, so that a file may be named "--json".
CommandLine parse_command_line(std::span<const std::string_view> words, const OptionNames& names);

// A non-negative number in decimal or with a 0x prefix in hexadecimal, at most `largest`.
std::optional<std::uint32_t> parse_number(std::string_view text, std::uint32_t largest);

}  // namespace tessaloon::cli
