#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/opened_image.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "resave";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles resave IN OUT\n"
    "\n"
    "Opens the ROM image IN and saves it to OUT exactly as the editor's Open and then Save\n"
    "would: a 3 MiB image comes back as 4 MiB, a headerless one without a header, tilesets an\n"
    "earlier save relocated are stored again, and the property bank is rebuilt. Prints the\n"
    "save report. When the image is refused or cannot be saved, OUT is left as it was. An OUT\n"
    "of - is standard output, and the report then goes to standard error.\n";

int report_save_failure(const std::filesystem::path& out, const workspace::SaveResult& result) {
    switch (result.outcome) {
    case workspace::SaveOutcome::cannot_create:
    case workspace::SaveOutcome::write_failed:
        print_error(output_failure_text(
            out, {.failed_step = result.failed_step, .system_error = result.system_error, .target = result.target}));
        return kUsageOrFile;
    case workspace::SaveOutcome::saved:
    case workspace::SaveOutcome::streams_do_not_fit:
    case workspace::SaveOutcome::properties_do_not_fit: break;
    }
    print_error(workspace::save_result_message(result, out));
    return kDataRefused;
}

}  // namespace

int run_resave(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const OpenedImage opened = open_image(in);
    if (!opened.state) return opened.status;
    const workspace::SaveResult result = names_standard_output(out)
                                             ? workspace::save_rom_image(*opened.state, io::StandardOutput{})
                                             : workspace::save_rom_image(*opened.state, out);
    if (result.outcome != workspace::SaveOutcome::saved) return report_save_failure(out, result);
    std::fprintf(report_stream(out), "%s\n", workspace::save_result_message(result, out).c_str());
    return kDone;
}

}  // namespace tessaloon::cli
