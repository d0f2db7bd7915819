/*
 * Prints the program's help or that of one command, chosen by the words given as operands, and
 * answers words that name no command with a usage error.
 */
#include <string>

#include "cli/command_help.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "help";
constexpr std::string_view kDescription =
    "Prints the help of the command named, as 'tessaloon-tiles COMMAND --help' does, or the\n"
    "program's help when none is named. 'tessaloon-tiles help patch make' prints the help\n"
    "of one of patch's commands.\n";

int run_help(const CommandLine& line) {
    if (line.operands.empty()) return print_text(program_help());
    // The whole operand list is looked up at once, so two words can lead to a subcommand, as
    // "patch make" does.
    if (const Command* command = find_command(line.operands)) return print_text(command_help(*command));
    std::string named;
    // A space goes before each word but the first, so the message quotes the words as they were
    // typed: 'patch foo'.
    for (const std::string_view word : line.operands) named += (named.empty() ? "" : " ") + std::string(word);
    return usage_error(kCommand, "there is no command '" + named + "'");
}

}  // namespace

const Command kHelpCommand = {
    .name = kCommand,
    .operands = "[COMMAND [SUBCOMMAND]]",
    .count = {.fewest = 0, .most = 2},
    .summary = "print the help of the program or of one command",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_help,
    .subcommands = {},
};

}  // namespace tessaloon::cli
