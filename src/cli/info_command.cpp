/*
 * Lists what a ROM image holds, as a table or as JSON. run_info opens the image, has
 * describe_image collect the facts into one ImageReport, and prints that report in the form asked
 * for. Nothing is saved.
 */
#include <array>
#include <cstdio>
#include <filesystem>

#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/image_report.hpp"
#include "cli/opened_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Opens the ROM image as the editor would and lists, for each of the 20 tilesets, its\n"
    "name, the game's addresses of its graphics and arrangement streams, where each starts\n"
    "in the file (where 'tessaloon-tiles decompress' finds it by offset) and its compressed\n"
    "length, how many arrangements a save stores, its palettes (group/index) and whether the\n"
    "next save stores it again; then whether the file holds the 512-byte copier header and\n"
    "how much of the relocation area and of the property bank a save would use.\n";

constexpr Option kJson = switch_option("--json", "the same as one JSON object, for scripts");
constexpr std::array kOptions = {kJson};

int run_info(const CommandLine& line) {
    const OpenedImage opened = open_image(std::filesystem::path(line.operands[0]));
    // A null state means the failure was already reported, so the status is all that is left to
    // return.
    if (!opened.state) return opened.status;
    const ImageReport report = describe_image(*opened.state);
    // Both forms are made from the same report, so a fact added for one is at hand for the other.
    // print_text's result becomes the exit status.
    return print_text(line.has(kJson) ? report_json(report) : report_table(report));
}

}  // namespace

const Command kInfoCommand = {
    .name = "info",
    .operands = "ROM",
    .count = OperandCount::exactly(1),
    .summary = "list the tilesets of a ROM image and what a save would use",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_info,
    .subcommands = {},
};

}  // namespace tessaloon::cli
