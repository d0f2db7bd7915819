#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "cli/command_line.hpp"
#include "cli/option.hpp"

namespace tessaloon::cli {

// How many operands (files, folders) a command takes.
struct OperandCount {
    std::size_t fewest = 0;
    std::size_t most = 0;

    static constexpr OperandCount exactly(std::size_t count) { return {count, count}; }
    static constexpr OperandCount at_least_one() { return {1, std::numeric_limits<std::size_t>::max()}; }
};

// One command of the companion, declared once: the program runs it, and its help and its
// part of the completion script are written from the declaration.
struct Command {
    std::string_view name;      // as typed: "decompress", "patch make"
    std::string_view operands;  // "IN OUT" in the usage line
    OperandCount count;
    std::string_view summary;      // its line in the program's list of commands
    std::string_view description;  // the help's text before the options
    std::span<const Option> options;
    std::string_view notes;  // the help's text after the options; may be empty
    // Runs a command line already checked against the declaration; returns the exit status.
    int (*run)(const CommandLine& line) = nullptr;
    // A command made of others ("patch make", "patch apply") runs none itself.
    std::span<const Command* const> subcommands;
};

}  // namespace tessaloon::cli
