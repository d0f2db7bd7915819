/*
 * Builds a demo image in memory and writes its bytes to the file or standard output named by the
 * operand. It reads no input, so the write is the one step whose failure is turned into an exit
 * status.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "demo/demo_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Writes a complete 4 MiB ROM image with its header to OUT, drawn by this program: all 20\n"
    "tilesets with scenery of their own, arrangements, palettes and property bytes. It opens\n"
    "in the editor and serves as input to the other commands; it is the same on every run.\n"
    "An OUT of - is standard output, and the report then goes to standard error.\n";

int run_demo(const CommandLine& line) {
    const std::filesystem::path out(line.operands[0]);

    // A whole editor state is built on the heap, although only its image bytes are written; the
    // rest is dropped on return.
    auto state = std::make_unique<workspace::EditorState>();
    demo::build_demo_image(*state);
    if (!write_output(out, state->image.bytes())) return kUsageOrFile;
    // Kept in a named string so that the pointer from c_str() is still valid when the report is
    // printed.
    const std::string where = names_standard_output(out) ? "standard output" : out.string();
    std::fprintf(report_stream(out), "Wrote the demo image to %s\n", where.c_str());
    return kDone;
}

}  // namespace

const Command kDemoCommand = {
    .name = "demo",
    .operands = "OUT",
    .count = OperandCount::exactly(1),
    .summary = "write a demo ROM image drawn by this program",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_demo,
    .subcommands = {},
};

}  // namespace tessaloon::cli
