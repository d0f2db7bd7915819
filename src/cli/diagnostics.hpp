#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/command_line.hpp"

namespace tessaloon::cli {

inline constexpr std::string_view kProgramName = "tessaloon-tiles";

// "tessaloon-tiles: MESSAGE" on stderr.
void print_error(std::string_view message);

// Reports a command line the command cannot run, points at its help, returns kUsageOrFile.
int usage_error(std::string_view command, std::string_view message);

// The checks every command makes before it runs: a refused line or a wrong operand count is a
// usage error, and --help prints the command's help. Returns the exit status to end with, or
// nothing when the command should run.
std::optional<int> settle_command_line(std::string_view command, std::string_view help, const CommandLine& line,
                                       std::size_t operand_count);
// The same for a command that takes one file or more.
std::optional<int> settle_command_line_of_files(std::string_view command, std::string_view help,
                                                const CommandLine& line);

}  // namespace tessaloon::cli
