#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/either_format.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "patch make";
constexpr std::string_view kDescription =
    "Writes to OUT a patch that turns the file ORIGINAL into the file EDITED, both taken as\n"
    "they are on disk, and prints the patch's size and how many bytes of the image it changes.\n";
constexpr std::string_view kNotes =
    "BPS records checksums of both images and of itself, so that applying it to the wrong\n"
    "image is refused; IPS is what older tools expect, and reaches only the first 16 MiB.\n";

constexpr std::array<std::string_view, 2> kFormatNames = {"bps", "ips"};
constexpr Option kFormat =
    choice_option("--format", "bps|ips", kFormatNames, "the patch's format; by default OUT's extension, .bps or .ips");
constexpr std::array kOptions = {kFormat};

int run_patch_make(const CommandLine& line) {
    const std::filesystem::path original_path(line.operands[0]);
    const std::filesystem::path edited_path(line.operands[1]);
    const std::filesystem::path out(line.operands[2]);

    const auto format_name = line.value(kFormat);
    const auto format = format_name ? patch::format_for_file_name("." + std::string(*format_name))
                                    : patch::format_for_file_name(out.filename().string());
    if (!format) {
        return usage_error(kCommand, "cannot tell the format from '" + out.filename().string() +
                                         "': name it .bps or .ips, or give --format");
    }

    int status = kDone;
    const auto original = read_patch_input(original_path, status);
    if (!original) return status;
    const auto edited = read_patch_input(edited_path, status);
    if (!edited) return status;

    const auto made = patch::make_patch(*format, *original, *edited);
    if (const auto* failure = std::get_if<patch::PatchFault>(&made)) {
        print_error(failure->message);
        return kDataRefused;
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(made);
    if (!write_output(out, bytes)) return kUsageOrFile;
    std::fprintf(report_stream(out), "Wrote a %zu-byte %s patch; it changes %zu of the image's %zu bytes\n",
                 bytes.size(), patch::format_name(*format), patch::changed_byte_count(*original, *edited),
                 edited->size());
    return kDone;
}

}  // namespace

const Command kPatchMakeCommand = {
    .name = kCommand,
    .operands = "ORIGINAL EDITED OUT",
    .count = OperandCount::exactly(3),
    .summary = "make a patch that turns one image into another",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_patch_make,
    .subcommands = {},
};

}  // namespace tessaloon::cli
