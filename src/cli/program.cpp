/*
 * Takes the program's words, finds the command they name and runs it, turning mistakes into
 * messages and exit statuses. run_program handles the first word, run_command parses the arguments
 * of a plain command, and run_group passes a group's words back to run_command for the subcommand
 * named. The same command table serves dispatch, lookup by name and the help text. Results of
 * help, version and commands pass through a final flush, so output lost on the way turns success
 * into failure.
 */
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_help.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "version.hpp"

namespace tessaloon::cli {

namespace {

// The order here is the order handed to the help text. A command missing from this table can
// neither be run nor found by name.
constexpr auto kCommands = std::to_array<const Command*>({
    &kCompressCommand,
    &kDecompressCommand,
    &kResaveCommand,
    &kInfoCommand,
    &kDemoCommand,
    &kExportCommand,
    &kImportCommand,
    &kTilesToPngCommand,
    &kPngToTilesCommand,
    &kPaletteConvertCommand,
    &kBenchmarkCommand,
    &kPatchCommand,
    &kUsageCommand,
    &kImportPictureCommand,
    &kExportPictureCommand,
    &kMergeDuplicatesCommand,
    &kHelpCommand,
    &kCompletionCommand,
});

// Recognized by run_program as the first word only; after a command name, words are parsed against
// that command's own options.
constexpr Option kVersionOption = switch_option("--version", "print the program's name and version and exit");
constexpr std::array kProgramOptions = {kVersionOption};

constexpr std::string_view kProgramDescription =
    "Works on the map tilesets of a Tessaloon ROM image and on the game's compressed\n"
    "streams, for scripts and batch jobs.\n";

constexpr std::string_view kProgramNotes =
    "Run 'tessaloon-tiles help COMMAND' or 'tessaloon-tiles COMMAND --help' for a command's\n"
    "arguments. Numbers may be given in decimal or, with a 0x prefix, in hexadecimal. An\n"
    "option's value follows it as the next word or after '=' (--offset=512).\n"
    "\n"
    "Exit status:\n"
    "  0   done\n"
    "  1   the data was refused\n"
    "  2   wrong usage, or a file that could not be read or written\n"
    "\n"
    "A command that fails leaves no output file behind.\n";

bool asks_for_help(std::string_view word) { return word == kHelpOption.name || word == kShortHelp; }

// Compares command_word rather than the full name, so the entry named \"patch make\" can be found
// inside its group. Returns null when nothing matches, and the first match wins.
const Command* subcommand_named(std::span<const Command* const> commands, std::string_view word) {
    for (const Command* command : commands) {
        if (command_word(*command) == word) return command;
    }
    return nullptr;
}

std::string expected_subcommands(const Command& group) {
    std::vector<std::string_view> words;
    for (const Command* subcommand : group.subcommands) words.push_back(command_word(*subcommand));
    return "expects " + words_or(words);
}

// Called after the count has been found out of range. With exactly three operands wanted and two
// given, it yields \"expects 3 files, got 2\".
std::string operand_count_refusal(const OperandCount& count, std::size_t given) {
    if (count.fewest == count.most) {
        return "expects " + std::to_string(count.fewest) + (count.fewest == 1 ? " file" : " files") + ", got " +
               std::to_string(given);
    }
    // Compares with the limit at_least_one uses instead of a number, so this wording follows that
    // definition if it changes.
    if (count.fewest == 1 && count.most == OperandCount::at_least_one().most) return "expects one file or more";
    return "expects at most " + std::to_string(count.most) + (count.most == 1 ? " operand" : " operands") + ", got " +
           std::to_string(given);
}

// Looks at the first word only and drops it before handing on the rest. For \"patch make a b c\"
// it receives \"make a b c\" and the subcommand receives \"a b c\". Since it calls run_command
// again, groups may be nested.
int run_group(const Command& group, std::span<const std::string_view> words) {
    if (words.empty()) return usage_error(group.name, expected_subcommands(group));
    if (asks_for_help(words.front())) return print_text(command_help(group));
    if (const Command* subcommand = subcommand_named(group.subcommands, words.front()))
        return run_command(*subcommand, words.subspan(1));
    return usage_error(group.name, expected_subcommands(group) + ", not '" + std::string(words.front()) + "'");
}

// A report that never reached standard output is a failed run, whatever the command did.
int with_standard_output_flushed(int status) {
    // Cleared so that an error left over from earlier work is not given as the reason for a failed
    // flush.
    errno = 0;
    // Both tests are needed: a write that failed earlier sets the stream's error flag, while
    // flushing a buffer that is now empty may still succeed. In that case errno can be zero, and
    // the message below leaves the reason out.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    const int error = errno;
    print_error(std::string("could not write to standard output") + (error != 0 ? ": " : "") +
                (error != 0 ? std::strerror(error) : ""));
    return kUsageOrFile;
}

}  // namespace

std::span<const Command* const> all_commands() { return kCommands; }

std::span<const Option> program_options() { return kProgramOptions; }

// Walks down one level per name: \"patch\" is looked up among the top commands, then \"make\"
// among its subcommands. No names at all gives null, and so does a name that follows a command
// without subcommands.
const Command* find_command(std::span<const std::string_view> names) {
    std::span<const Command* const> commands = kCommands;
    const Command* found = nullptr;
    for (const std::string_view name : names) {
        found = subcommand_named(commands, name);
        if (found == nullptr) return nullptr;
        commands = found->subcommands;
    }
    return found;
}

std::string program_help() {
    return "Usage: " + std::string(kProgramName) + " COMMAND [ARGUMENTS]\n\n" + std::string(kProgramDescription) +
           "\nCommands:\n" + commands_text(kCommands) + "\nOptions:\n" + options_text(kProgramOptions) + "\n" +
           std::string(kProgramNotes);
}

int run_command(const Command& command, std::span<const std::string_view> words) {
    // Groups must branch off first, since their run pointer may be null, as it is for the patch
    // command.
    if (!command.subcommands.empty()) return run_group(command, words);
    const Result<CommandLine> line = parse_command_line(words, command.options);
    if (!line) return usage_error(command.name, line.error().message);
    // Tested before the operand count, so asking for help works without giving the files the
    // command needs.
    if (line->help) return print_text(command_help(command));
    // The run functions index their operands directly and depend on this check for staying in
    // bounds.
    if (line->operands.size() < command.count.fewest || line->operands.size() > command.count.most)
        return usage_error(command.name, operand_count_refusal(command.count, line->operands.size()));
    return command.run(*line);
}

// Expects the command as the first word, without the program's own name in front.
int run_program(std::span<const std::string_view> words) {
    // Calling the program with nothing is treated as wrong usage, so the help goes to standard
    // error and the status is a failure, unlike the help asked for below.
    if (words.empty()) {
        const std::string help = program_help();
        std::fwrite(help.data(), 1, help.size(), stderr);
        return kUsageOrFile;
    }
    const std::string_view first = words.front();
    if (asks_for_help(first)) return with_standard_output_flushed(print_text(program_help()));
    if (first == kVersionOption.name)
        return with_standard_output_flushed(print_text(std::string(kProgramName) + " " + kVersion + "\n"));
    if (const Command* command = subcommand_named(kCommands, first))
        return with_standard_output_flushed(run_command(*command, words.subspan(1)));
    print_error(first.starts_with('-') ? "unknown option " + std::string(first)
                                       : "unknown command '" + std::string(first) + "'");
    // A string_view need not end in a null character, so the length is passed as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "Try '%.*s --help'.\n", static_cast<int>(kProgramName.size()), kProgramName.data());
    return kUsageOrFile;
}

}  // namespace tessaloon::cli
