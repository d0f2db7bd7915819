#pragma once

#include <span>
#include <string_view>

#include "cli/command.hpp"

namespace tessaloon::cli {

// The commands, each declared in its own file.
extern const Command kCompressCommand;
extern const Command kDecompressCommand;
extern const Command kResaveCommand;
extern const Command kInfoCommand;
extern const Command kDemoCommand;
extern const Command kExportCommand;
extern const Command kImportCommand;
extern const Command kTilesToPngCommand;
extern const Command kPngToTilesCommand;
extern const Command kPaletteConvertCommand;
extern const Command kBenchmarkCommand;
extern const Command kPatchCommand;
extern const Command kUsageCommand;
extern const Command kImportPictureCommand;
extern const Command kExportPictureCommand;
extern const Command kMergeDuplicatesCommand;
extern const Command kHelpCommand;
extern const Command kCompletionCommand;

// Every command, in the order the program's help lists them.
std::span<const Command* const> all_commands();

// The options of the program itself, before any command.
std::span<const Option> program_options();

// The command named by the words, a group's subcommand included ("patch", "make"); nothing
// when no command has that name.
const Command* find_command(std::span<const std::string_view> names);

// The program's own help, which lists the commands.
std::string program_help();

// Runs one command on the words after its name: a group passes them on to its subcommand.
int run_command(const Command& command, std::span<const std::string_view> words);

// The whole program: the command named by the first word, or the program's help or version.
int run_program(std::span<const std::string_view> words);

}  // namespace tessaloon::cli
