#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription = "Prints a bash completion script.\n";

int run_completion(const CommandLine&) { return print_text(""); }

}  // namespace

const Command kCompletionCommand = {
    .name = "completion",
    .operands = {},
    .count = OperandCount::exactly(0),
    .summary = "print the bash completion script of this program",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_completion,
    .subcommands = {},
};

}  // namespace tessaloon::cli
