#pragma once

namespace tessaloon::cli {

// What the companion's exit status tells a script.
enum ExitCode : int {
    kDone = 0,
    kDataRefused = 1,  // the input was read but its data was refused
    kUsageOrFile = 2,  // wrong usage, or a file that could not be read or written
};

}  // namespace tessaloon::cli
