/*
 * Opens a ROM image and saves it again, with no edit in between. The work lies in the helpers
 * shared for opening and saving; this command picks the compression, gathers the save options and
 * passes the exit status through. An image that cannot be opened ends the run before the output
 * path is handed to anything.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "cli/saved_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Opens the ROM image IN and saves it to OUT exactly as the editor's Open and then Save\n"
    "would: a 3 MiB image comes back as 4 MiB, a headerless one without a header, tilesets an\n"
    "earlier save relocated are stored again, and the property bank is rebuilt. Prints the\n"
    "save report. When the image is refused or cannot be saved, OUT is left as it was. An OUT\n"
    "of - is standard output, and the report then goes to standard error. Streams that do not\n"
    "fit the relocation area are compressed to their smallest before the save is refused.\n"
    "A save that would overwrite bytes of the relocation area that no table of the image\n"
    "points to is refused with exit status 1 unless --overwrite-foreign is given.\n";

// Chooses the compression from the start; without it, the description says the smallest form is
// tried when the streams do not fit.
constexpr Option kSmallest = switch_option("--smallest",
                                           "compress every stored stream to its smallest, as the editor's\n"
                                           "File menu item \"Smallest Streams\" does");
// The backup and overwrite options are defined elsewhere, and save_options reads them from the
// command line.
constexpr std::array kOptions = {kSmallest, kBackupsOption, kOverwriteForeignOption};

int run_resave(const CommandLine& line) {
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    // Holds either the opened image or the status to exit with, so the state must be tested before
    // it is dereferenced.
    const OpenedImage opened = open_image(in);
    if (!opened.state) return opened.status;
    // Greedy is the default; the switch asks for the smallest streams instead.
    const auto compression =
        line.has(kSmallest) ? workspace::StreamCompression::smallest : workspace::StreamCompression::greedy;
    // The returned status becomes the command's own, so a refused save and a failed write are told
    // apart by the helper and not here.
    return save_image_and_report(*opened.state, out, save_options(line, compression));
}

}  // namespace

const Command kResaveCommand = {
    .name = "resave",
    .operands = "IN OUT",
    .count = OperandCount::exactly(2),
    .summary = "open a ROM image and save it as the editor would",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_resave,
    .subcommands = {},
};

}  // namespace tessaloon::cli
