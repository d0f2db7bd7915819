/*
 * Groups the three patch subcommands under one command and supplies the file reader they share.
 * The group has no run function of its own: run_command sees its subcommand list and passes the
 * remaining words to the one named.
 */
#include <array>
#include <cstdio>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/patch_fault.hpp"
#include "text/number_text.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Makes, applies and describes BPS and IPS patches, the form in which hacks are shared.\n"
    "Images are taken as they are on disk, with or without a copier header. Run\n"
    "'tessaloon-tiles patch make --help' (or apply, info) for each one's arguments.\n";

// Holds addresses rather than copies, so the table can be constant although the commands are
// defined in other source files.
constexpr auto kSubcommands =
    std::to_array<const Command*>({&kPatchMakeCommand, &kPatchApplyCommand, &kPatchInfoCommand});

}  // namespace

// A null run is allowed because a command with subcommands is dispatched before run would be
// called.
const Command kPatchCommand = {
    .name = "patch",
    .operands = {},
    .count = {},
    .summary = "make, apply or describe a BPS or IPS patch of an image",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = nullptr,
    .subcommands = kSubcommands,
};

// Sets status only on failure, so callers start it at kDone and return it when they get nothing.
std::optional<std::vector<std::uint8_t>> read_patch_input(const std::filesystem::path& path, int& status) {
    std::optional<io::FileContents> contents = read_input(path, patch::kLargestPatchedFile);
    if (!contents) {
        status = kUsageOrFile;
        return std::nullopt;
    }
    // An oversized file counts as refused data, not as a file error, and its partial contents are
    // dropped.
    if (contents->longer) {
        print_error("'" + path.string() + "' is larger than the " + with_thousands(patch::kLargestPatchedFile) +
                    " bytes a patch is made from or applied to");
        status = kDataRefused;
        return std::nullopt;
    }
    // The move is spelled out because a member of a local is not moved implicitly; without it the
    // whole file would be copied.
    return std::move(contents->bytes);
}

}  // namespace tessaloon::cli
