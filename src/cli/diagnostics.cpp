#include "cli/diagnostics.hpp"

#include <cstdio>
#include <string>

#include "cli/exit_codes.hpp"

namespace tessaloon::cli {

void print_error(std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kProgramName.size()), kProgramName.data(),
                 static_cast<int>(message.size()), message.data());
}

int usage_error(std::string_view command, std::string_view message) {
    print_error(std::string(command) + ": " + std::string(message));
    std::fprintf(stderr, "Try '%.*s %.*s --help'.\n", static_cast<int>(kProgramName.size()), kProgramName.data(),
                 static_cast<int>(command.size()), command.data());
    return kUsageOrFile;
}

namespace {

std::optional<int> settle_errors_and_help(std::string_view command, std::string_view help, const CommandLine& line) {
    if (!line.error.empty()) return usage_error(command, line.error);
    if (line.help) {
        std::fwrite(help.data(), 1, help.size(), stdout);
        return kDone;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> settle_command_line_of_files(std::string_view command, std::string_view help,
                                                const CommandLine& line) {
    if (const auto status = settle_errors_and_help(command, help, line)) return status;
    if (line.operands.empty()) return usage_error(command, "expects one file or more");
    return std::nullopt;
}

std::optional<int> settle_command_line(std::string_view command, std::string_view help, const CommandLine& line,
                                       std::size_t operand_count) {
    if (const auto status = settle_errors_and_help(command, help, line)) return status;
    if (line.operands.size() != operand_count) {
        return usage_error(command, "expects " + std::to_string(operand_count) +
                                        (operand_count == 1 ? " file" : " files") + ", got " +
                                        std::to_string(line.operands.size()));
    }
    return std::nullopt;
}

}  // namespace tessaloon::cli
