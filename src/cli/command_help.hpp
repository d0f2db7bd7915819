#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command.hpp"

namespace tessaloon::cli {

// The word that names a command after its group's name: "make" for "patch make".
std::string_view command_word(const Command& command);

// "tessaloon-tiles decompress IN OUT [--offset N] [--limit N]".
std::string usage_line(const Command& command);

// The option lines of a help, --help last, each description lined up beside its option.
std::string options_text(std::span<const Option> options);

// "  compress   compress a file ...", one line a command.
std::string commands_text(std::span<const Command* const> commands);

// What "COMMAND --help" prints, written from the command's declaration.
std::string command_help(const Command& command);

}  // namespace tessaloon::cli
