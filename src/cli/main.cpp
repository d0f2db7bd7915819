/*
 * Hands the command line, less the program's name, to run_program and returns its status.
 */
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "io/temporary_file.hpp"

int main(int argc, char** argv) {
    // Set up first, before a command can create a temporary file.
    tessaloon::io::remove_temporary_files_on_signals();
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    return tessaloon::cli::run_program(words);
}
