#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaloon::cli {

// What one run of tessaloon-tiles did.
struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the built tessaloon-tiles with the arguments, no shell in between.
ProgramRun run_tiles(const std::vector<std::string>& arguments);

// Runs another program, found on PATH, the same way.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments);

// How a started run is set up: where its standard output and error go, the most bytes it
// may write into any file (with SIGXFSZ ignored, so that a longer write fails with EFBIG),
// and the user it runs as, which only the superuser may choose.
struct StartOptions {
    std::filesystem::path out;
    std::filesystem::path err;
    std::optional<std::uint64_t> file_size_limit;
    std::optional<uid_t> user;
};

// Starts tessaloon-tiles without waiting for it; -1 when it could not be started.
pid_t start_tiles(const std::vector<std::string>& arguments, const StartOptions& options);

// Waits for a started run and returns its wait status.
int wait_for(pid_t child);

// Runs it as run_tiles does, allowed to write at most file_size_limit bytes into any file,
// standard output included.
ProgramRun run_tiles_limited(const std::vector<std::string>& arguments, std::uint64_t file_size_limit);

// Runs it as run_tiles does, as the given user; the status is -1 when it could not be started.
ProgramRun run_tiles_as(const std::vector<std::string>& arguments, uid_t user);

}  // namespace tessaloon::cli
