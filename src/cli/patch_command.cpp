#include <array>
#include <cstdio>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/patch_fault.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "patch";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles patch make ORIGINAL EDITED OUT [--format bps|ips]\n"
    "       tessaloon-tiles patch apply ORIGINAL PATCH OUT [--headerless | --headered]\n"
    "       tessaloon-tiles patch info PATCH\n"
    "\n"
    "Makes, applies and describes BPS and IPS patches, the form in which hacks are shared.\n"
    "Images are taken as they are on disk, with or without a copier header. Run\n"
    "'tessaloon-tiles patch make --help' (or apply, info) for each one's arguments.\n";

struct Subcommand {
    std::string_view name;
    int (*run)(std::span<const std::string_view> words);
};

constexpr std::array kSubcommands = {
    Subcommand{"make", run_patch_make},
    Subcommand{"apply", run_patch_apply},
    Subcommand{"info", run_patch_info},
};

}  // namespace

int run_patch(std::span<const std::string_view> words) {
    if (words.empty()) return usage_error(kCommand, "expects make, apply or info");
    const std::string_view name = words.front();
    if (name == "--help" || name == "-h") {
        std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
        return kDone;
    }
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name == name) return subcommand.run(words.subspan(1));
    }
    return usage_error(kCommand, "expects make, apply or info, not '" + std::string(name) + "'");
}

std::optional<std::vector<std::uint8_t>> read_patch_input(const std::filesystem::path& path, int& status) {
    std::optional<io::FileContents> contents = read_input(path, patch::kLargestPatchedFile);
    if (!contents) {
        status = kUsageOrFile;
        return std::nullopt;
    }
    if (contents->result.longer) {
        print_error("'" + path.string() + "' is larger than the " + std::to_string(patch::kLargestPatchedFile) +
                    " bytes a patch is made from or applied to");
        status = kDataRefused;
        return std::nullopt;
    }
    return std::move(contents->bytes);
}

}  // namespace tessaloon::cli
