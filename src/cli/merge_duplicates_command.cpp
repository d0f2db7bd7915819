/*
 * Merges tiles that are equal under a flip, in one tileset or in all of them, and saves the image.
 * For each tileset a plan is made, its summary printed and, except in a dry run, the plan applied
 * to the state in memory. The single save after the loop writes the changes of all tilesets
 * together.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/block_options.hpp"
#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/saved_image.hpp"
#include "scene/duplicate_merge.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "merge-duplicates";
constexpr std::string_view kDescription =
    "Opens the ROM image IMAGE and merges each used tile that equals a lower-numbered one\n"
    "under a flip, on both layers (tile t and its Layer 2 partner t + 512), into the lowest\n"
    "such tile: every cell that used it uses the kept tile, its flips combined with the\n"
    "merge's, and the merged tile is cleared to colour 0, a free slot. Unused tiles are left\n"
    "as they are. Then saves the result to OUT as the editor's Save does, whose report says\n"
    "how much of the relocation area the tilesets now use.\n";

// The shared --tileset, in a group with --all.
constexpr Option kTileset = [] {
    // A copy is changed here, so the other commands that share kTilesetOption keep their own help
    // text and no group.
    Option option = kTilesetOption;
    option.help = "merge in this tileset only";
    option.group = "tilesets";
    return option;
}();
constexpr Option kAll = switch_option("--all", "merge in every tileset", "tilesets");
constexpr std::array kOptions = {kTileset, kAll, kDryRunOption};

int run_merge_duplicates(const CommandLine& line) {
    const auto tileset = line.number(kTileset);
    // The shared group covers giving both options; giving neither has to be caught here, before
    // the image is opened.
    if (!tileset && !line.has(kAll)) return usage_error(kCommand, "expects --tileset T or --all");
    const ImageWithUsage image = open_image_with_usage(std::filesystem::path(line.operands[0]));
    if (!image.state) return image.status;

    const std::filesystem::path out(line.operands[1]);
    // A dry run writes no OUT, so its report goes to standard output whatever OUT is called.
    std::FILE* report = line.has(kDryRunOption) ? stdout : report_stream(out);
    // The range is half open. With --tileset 4 it runs from 4 to 5 and visits tileset 4 alone;
    // with --all it runs from 0 to kTilesetCount.
    const int first = tileset ? int(*tileset) : 0;
    const int end = tileset ? first + 1 : workspace::kTilesetCount;
    for (int t = first; t < end; ++t) {
        const workspace::TilesetNumber number{t};
        const scene::MergePlan plan =
            scene::plan_duplicate_merge(image.state->workspace.tileset(number), *image.usage, number);
        // %s needs text that ends in a null character, which a string_view does not promise, hence
        // the std::string copy. It lives until the call has returned.
        std::fprintf(report, "Tileset %s: %s\n", std::string(workspace::kTilesetNames[std::size_t(t)]).c_str(),
                     scene::merge_summary(plan).c_str());
        // The plan is applied after its summary is printed and before the next tileset is planned.
        if (!line.has(kDryRunOption)) scene::apply_duplicate_merge(*image.state, plan);
    }
    if (line.has(kDryRunOption)) return kDone;
    return save_image_and_report(*image.state, out);
}

}  // namespace

const Command kMergeDuplicatesCommand = {
    .name = kCommand,
    .operands = "IMAGE OUT",
    .count = OperandCount::exactly(2),
    .summary = "merge tiles that are the same under a flip and save the result",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_merge_duplicates,
    .subcommands = {},
};

}  // namespace tessaloon::cli
