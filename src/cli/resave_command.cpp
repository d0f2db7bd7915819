#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "cli/saved_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "resave";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles resave IN OUT [--smallest]\n"
    "\n"
    "Opens the ROM image IN and saves it to OUT exactly as the editor's Open and then Save\n"
    "would: a 3 MiB image comes back as 4 MiB, a headerless one without a header, tilesets an\n"
    "earlier save relocated are stored again, and the property bank is rebuilt. Prints the\n"
    "save report. When the image is refused or cannot be saved, OUT is left as it was. An OUT\n"
    "of - is standard output, and the report then goes to standard error. Streams that do not\n"
    "fit the relocation area are compressed to their smallest before the save is refused.\n"
    "\n"
    "  --smallest   compress every stored stream to its smallest, as the editor's File menu\n"
    "               item \"Smallest Streams\" does\n";

constexpr std::string_view kSmallestOption = "--smallest";
constexpr std::array kSwitches = {kSmallestOption};

}  // namespace

int run_resave(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = {}, .switches = kSwitches});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const OpenedImage opened = open_image(in);
    if (!opened.state) return opened.status;
    const auto compression = line.has_switch(kSmallestOption) ? workspace::StreamCompression::smallest
                                                              : workspace::StreamCompression::greedy;
    return save_image_and_report(*opened.state, out, {.compression = compression, .overwrite_foreign = false, .backups = {}});
}

}  // namespace tessaloon::cli
