#pragma once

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

}  // namespace tessaloon::cli
