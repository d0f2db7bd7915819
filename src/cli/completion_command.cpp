/*
 * Turns the program's own list of commands into a bash completion script and writes it where the
 * operand says. The text comes from bash_completion_script, fed by all_commands(), so a command
 * added to that list is offered without a change here.
 */
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/completion_script.hpp"
#include "cli/exit_codes.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Writes a bash completion script for tessaloon-tiles to OUT, or to standard output without\n"
    "OUT: its commands, each command's options and their values, and file names. The installed\n"
    "program has it in bash-completion's folder already; to use it from a build, run\n"
    "\n"
    "  source <(tessaloon-tiles completion)\n";

int run_completion(const CommandLine& line) {
    // The operand may be left out, and front() on an empty list is undefined, so the emptiness
    // test comes first; "-" then stands for standard output.
    const std::filesystem::path out(line.operands.empty() ? std::string_view("-") : line.operands.front());
    const std::string script = bash_completion_script(all_commands());
    return write_output(out, {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}) ? kDone
                                                                                                    : kUsageOrFile;
}

}  // namespace

const Command kCompletionCommand = {
    .name = "completion",
    .operands = "[OUT]",
    .count = {.fewest = 0, .most = 1},
    .summary = "write the bash completion script of this program",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_completion,
    .subcommands = {},
};

}  // namespace tessaloon::cli
