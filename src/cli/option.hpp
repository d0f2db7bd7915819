#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace tessaloon::cli {

// What follows an option on the command line.
enum class ValueKind {
    none,    // a switch: the option alone
    number,  // decimal, or hexadecimal after 0x, at most the option's `largest`
    choice,  // one of the option's `choices`
    file,    // the name of a file
};

inline constexpr std::uint32_t kAnyNumber = std::numeric_limits<std::uint32_t>::max();

// One option of a command, declared once: the parser, the command's help and the completion
// script are all made from it.
struct Option {
    std::string_view name;        // "--offset"
    std::string_view value_name;  // "N" in "--offset N"; empty for a switch
    ValueKind kind = ValueKind::none;
    std::uint32_t largest = kAnyNumber;
    std::span<const std::string_view> choices;
    // Options of one group exclude each other: "[--headerless | --headered]".
    std::string_view group;
    // The option's lines in the help, joined by '\n'.
    std::string_view help;
};

constexpr Option switch_option(std::string_view name, std::string_view help, std::string_view group = {}) {
    return {.name = name, .value_name = {}, .kind = ValueKind::none, .choices = {}, .group = group, .help = help};
}

constexpr Option number_option(std::string_view name, std::string_view value_name, std::uint32_t largest,
                               std::string_view help, std::string_view group = {}) {
    return {.name = name,
            .value_name = value_name,
            .kind = ValueKind::number,
            .largest = largest,
            .choices = {},
            .group = group,
            .help = help};
}

constexpr Option choice_option(std::string_view name, std::string_view value_name,
                               std::span<const std::string_view> choices, std::string_view help) {
    return {.name = name,
            .value_name = value_name,
            .kind = ValueKind::choice,
            .choices = choices,
            .group = {},
            .help = help};
}

constexpr Option file_option(std::string_view name, std::string_view value_name, std::string_view help) {
    return {.name = name, .value_name = value_name, .kind = ValueKind::file, .choices = {}, .group = {}, .help = help};
}

// "--help" and "-h", which every command accepts.
inline constexpr Option kHelpOption = switch_option("--help", "print this help and exit");
inline constexpr std::string_view kShortHelp = "-h";

}  // namespace tessaloon::cli
