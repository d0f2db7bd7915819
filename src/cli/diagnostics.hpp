#pragma once

#include <cstdio>
#include <string_view>

namespace tessaloon::cli {

inline constexpr std::string_view kProgramName = "tessaloon-tiles";

// "tessaloon-tiles: MESSAGE" on stderr.
void print_error(std::string_view message);

// Reports a command line the command cannot run, points at its help, returns kUsageOrFile.
int usage_error(std::string_view command, std::string_view message);

// Writes text to standard output; a failed write is reported with the system's reason and
// gives kUsageOrFile, kDone otherwise.
int print_text(std::string_view text);

}  // namespace tessaloon::cli
