#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rom/address.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/save_usage.hpp"

namespace tessaloon::cli {

// Where one compressed stream is: the game's address of it, where that lies in the file, and
// the bytes it takes there, end marker included. Nothing for a place outside the image or a
// stream that cannot be decoded.
struct StreamReport {
    rom::HiromAddress address;
    std::optional<std::uint32_t> file_offset;
    std::optional<std::uint32_t> bytes;
};

// What `info` tells about one tileset of an opened image.
struct TilesetReport {
    int number = 0;
    std::string_view name;
    StreamReport graphics;
    StreamReport arrangements;
    int arrangement_count = 0;
    std::vector<std::string> palettes;  // "group/index", in catalogue order
    bool graphics_modified = false;
    bool arrangements_modified = false;
};

struct ImageReport {
    // Whether the file holds the 512-byte copier header; a save writes the same form.
    rom::ImageForm form = rom::ImageForm::with_header;
    std::array<TilesetReport, workspace::kTilesetCount> tilesets;
    workspace::SaveUsage save_usage;
};

// "headered" or "headerless", as the table and the JSON name the form.
std::string_view form_name(rom::ImageForm form);

// Describes an image just opened; changes nothing in it.
ImageReport describe_image(workspace::EditorState& state);

std::string report_table(const ImageReport& report);
std::string report_json(const ImageReport& report);

}  // namespace tessaloon::cli
