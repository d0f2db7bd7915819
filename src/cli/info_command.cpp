#include <array>
#include <cstdio>
#include <filesystem>

#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/image_report.hpp"
#include "cli/opened_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "info";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles info ROM [--json]\n"
    "\n"
    "Opens the ROM image as the editor would and lists, for each of the 20 tilesets, its\n"
    "name, the addresses of its graphics and arrangement streams and their compressed\n"
    "lengths, how many arrangements a save stores, its palettes (group/index) and whether\n"
    "the next save stores it again; then whether the file holds the 512-byte copier header\n"
    "and how much of the relocation area and of the property bank a save would use.\n"
    "\n"
    "  --json   the same as one JSON object, for scripts\n";

constexpr std::string_view kJsonSwitch = "--json";
constexpr std::array kSwitches = {kJsonSwitch};

}  // namespace

int run_info(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = {}, .switches = kSwitches});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 1)) return *status;

    const OpenedImage opened = open_image(std::filesystem::path(line.operands[0]));
    if (!opened.state) return opened.status;
    const ImageReport report = describe_image(*opened.state);
    const std::string text = line.has_switch(kJsonSwitch) ? report_json(report) : report_table(report);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kDone;
}

}  // namespace tessaloon::cli
