#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/palette_file.hpp"
#include "exchange/read_result.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::exchange {

// File → Export and File → Import of the window: the current tileset, palette entry and
// subpalette. An export gives the file's bytes, or why there are none; an import applies what
// differs as one undoable Import action and says what it did ("read by colour, 12 tiles
// changed"), or changes nothing and gives what is wrong with the file and where ("pixel (37,
// 201) of tile 412 is #F8A000, which subpalette 0 of palette 6/1 does not hold; ...").

Result<std::vector<std::uint8_t>> export_current_tile_sheet(const workspace::EditorState& state, SheetColumns columns);
Result<std::vector<std::uint8_t>> export_current_palette(const workspace::EditorState& state, PaletteFormat format);
std::vector<std::uint8_t> export_current_arrangements(const workspace::EditorState& state);

Result<std::string> import_current_tile_sheet(workspace::EditorState& state, std::span<const std::uint8_t> file);
Result<std::string> import_current_palette(workspace::EditorState& state, std::span<const std::uint8_t> file);
Result<std::string> import_current_arrangements(workspace::EditorState& state, std::span<const std::uint8_t> file);

// The names an export's file dialog starts with: "tileset-06.png", "palette-06-1.gpl" (group
// and index of the current palette entry, with the format's suffix), "tileset-06-arrangements.json".
std::string current_tile_sheet_name(const workspace::EditorState& state);
std::string current_palette_name(const workspace::EditorState& state, std::string_view suffix);
std::string current_arrangements_name(const workspace::EditorState& state);

}  // namespace tessaloon::exchange
