#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"

namespace tessaloon::cli {

namespace {

struct Command {
    std::string_view name;
    std::string_view summary;
    int (*run)(std::span<const std::string_view> words);
};

constexpr std::array kCommands = {
    Command{"compress", "compress a file of at most 65,536 bytes into a stream", run_compress},
    Command{"decompress", "expand a compressed stream found in a file", run_decompress},
    Command{"resave", "open a ROM image and save it as the editor would", run_resave},
    Command{"info", "list the tilesets of a ROM image and what a save would use", run_info},
    Command{"demo", "write a demo ROM image drawn by this program", run_demo},
    Command{"export", "write every tileset of a ROM image into a folder of PNG, JSON and palettes", run_export},
    Command{"import", "apply such a folder to a ROM image and save the result", run_import},
    Command{"tiles-to-png", "write raw 4bpp tiles as an indexed PNG tile sheet", run_tiles_to_png},
    Command{"png-to-tiles", "read a PNG tile sheet back into raw 4bpp tiles", run_png_to_tiles},
    Command{"palette-convert", "convert a palette between GIMP, raw BGR555 and JASC formats", run_palette_convert},
    Command{"benchmark", "compare the greedy and smallest streams of files: sizes and speeds", run_benchmark},
    Command{"patch", "make, apply or describe a BPS or IPS patch of an image", run_patch},
};

void print_program_help(std::FILE* out) {
    std::fprintf(out,
                 "Usage: tessaloon-tiles COMMAND [ARGUMENTS]\n"
                 "\n"
                 "Works on the map tilesets of a Tessaloon ROM image and on the game's compressed\n"
                 "streams, for scripts and batch jobs.\n"
                 "\n"
                 "Commands:\n");
    for (const Command& command : kCommands) {
        std::fprintf(out, "  %-16.*s %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                     static_cast<int>(command.summary.size()), command.summary.data());
    }
    std::fprintf(out,
                 "\n"
                 "Run 'tessaloon-tiles COMMAND --help' for a command's arguments. Numbers may be given\n"
                 "in decimal or, with a 0x prefix, in hexadecimal.\n"
                 "\n"
                 "Exit status: 0 done, 1 the data was refused, 2 wrong usage or a file that could not\n"
                 "be read or written. A command that fails leaves no output file behind.\n");
}

// A report that never reached standard output is a failed run, whatever the command did.
int with_standard_output_flushed(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    const int error = errno;
    print_error(std::string("could not write to standard output") + (error != 0 ? ": " : "") +
                (error != 0 ? std::strerror(error) : ""));
    return kUsageOrFile;
}

}  // namespace

int run_program(std::span<const std::string_view> words) {
    if (words.empty()) {
        print_program_help(stderr);
        return kUsageOrFile;
    }
    const std::string_view name = words.front();
    if (name == "--help" || name == "-h" || name == "help") {
        print_program_help(stdout);
        return with_standard_output_flushed(kDone);
    }
    for (const Command& command : kCommands) {
        if (command.name == name) return with_standard_output_flushed(command.run(words.subspan(1)));
    }
    print_error("unknown command '" + std::string(name) + "'");
    std::fprintf(stderr, "Try 'tessaloon-tiles --help'.\n");
    return kUsageOrFile;
}

}  // namespace tessaloon::cli
