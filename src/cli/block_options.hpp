#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/command_line.hpp"
#include "cli/option.hpp"
#include "scene/tile_usage.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::cli {

// The options the block commands share, declared once.
inline constexpr Option kTilesetOption =
    number_option("--tileset", "T", workspace::kTilesetCount - 1, "the tileset 0..19");
inline constexpr Option kPaletteEntryOption =
    number_option("--palette", "K", workspace::kCatalogueCapacity - 1,
                  "the tileset's palette entry whose colours are used (default 0, its first)");
inline constexpr Option kDryRunOption = switch_option("--dry-run", "print what would be done and write nothing");

// An image opened as the editor opens it, with the tile usage of every tileset counted.
struct ImageWithUsage {
    std::unique_ptr<workspace::EditorState> state;
    std::unique_ptr<scene::TileUsage> usage;
    int status = 0;  // the exit status of a refusal, already reported, when there is no state
};

ImageWithUsage open_image_with_usage(const std::filesystem::path& path);

// The number a required option gives, or nothing after reporting that it is missing.
std::optional<std::uint32_t> required_number(std::string_view command, const CommandLine& line, const Option& option);

// Makes the tileset and its palette entry current, as the window's lists do; false, after
// reporting, when the tileset has no such entry.
bool select_palette(std::string_view command, workspace::EditorState& state, workspace::TilesetNumber t,
                    const CommandLine& line);

}  // namespace tessaloon::cli
