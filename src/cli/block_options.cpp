/*
 * Prepares the image and checks the options that block commands need before their own work. Each
 * function leaves its refusal reported, so a caller only has to stop on a null state, an empty
 * number or false.
 */
#include "cli/block_options.hpp"

#include <string>

#include "cli/diagnostics.hpp"
#include "cli/opened_image.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::cli {

ImageWithUsage open_image_with_usage(const std::filesystem::path& path) {
    OpenedImage opened = open_image(path);
    if (!opened.state) return {nullptr, nullptr, opened.status};
    auto usage = std::make_unique<scene::TileUsage>();
    // Attached before the state is moved out; moving the unique_ptr leaves the EditorState at the
    // same address.
    usage->attach(*opened.state);
    return {std::move(opened.state), std::move(usage), opened.status};
}

std::optional<std::uint32_t> required_number(std::string_view command, const CommandLine& line, const Option& option) {
    const std::optional<std::uint32_t> number = line.number(option);
    if (!number)
        usage_error(command, std::string("expects ") + std::string(option.name) + " " + std::string(option.value_name));
    return number;
}

bool select_palette(std::string_view command, workspace::EditorState& state, workspace::TilesetNumber t,
                    const CommandLine& line) {
    // The tileset becomes current before the entry is checked, so it stays selected even when the
    // entry is refused.
    workspace::select_tileset(state, t);
    const int entry = static_cast<int>(line.number(kPaletteEntryOption).value_or(0));
    const int count = state.workspace.tileset(t).catalogue.count;
    // Entries count from 0, so with 4 entries the largest accepted is 3; a tileset with none
    // refuses even the default 0.
    if (entry >= count) {
        usage_error(command, "--palette " + std::to_string(entry) + ": tileset " + std::to_string(t.value) + " has " +
                                 std::to_string(count) + (count == 1 ? " palette entry" : " palette entries"));
        return false;
    }
    workspace::select_palette_entry(state, entry);
    return true;
}

}  // namespace tessaloon::cli
