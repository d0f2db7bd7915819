#include "cli/diagnostics.hpp"

#include <cerrno>
#include <cstring>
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

// The reason is taken at once: a buffered stream that fails while it writes drops its buffer,
// and a later flush that has nothing left to write leaves errno alone.
int print_text(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return kDone;
    const int error = errno;
    print_error(std::string("could not write to standard output") + (error != 0 ? ": " : "") +
                (error != 0 ? std::strerror(error) : ""));
    // Reported here, so that the check at the program's end does not report it a second time.
    std::clearerr(stdout);
    return kUsageOrFile;
}

}  // namespace tessaloon::cli
