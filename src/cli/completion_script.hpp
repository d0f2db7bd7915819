#pragma once

#include <span>
#include <string>

#include "cli/command.hpp"

namespace tessaloon::cli {

// A bash completion script for the program and the commands given, written from their
// declarations: command names, each command's options, and what follows an option (one of
// its choices, a file name, or nothing to offer for a number). Operands complete to files.
std::string bash_completion_script(std::span<const Command* const> commands);

}  // namespace tessaloon::cli
