#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exchange/palette_file.hpp"
#include "exchange/read_result.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::exchange {

// File → Export and File → Import of the window: the current tileset, palette entry and
// subpalette. An export gives the file's bytes, or why there are none; an import applies what
// differs as one undoable Import action and gives nothing, or changes nothing and gives what
// is wrong with the file and where ("pixel (37, 201) has colour #F8A000, which is not in
// subpalette 2 of palette 6/1").

ReadResult<std::vector<std::uint8_t>> export_current_tile_sheet(const workspace::EditorState& state);
ReadResult<std::vector<std::uint8_t>> export_current_palette(const workspace::EditorState& state, PaletteFormat format);
std::vector<std::uint8_t> export_current_arrangements(const workspace::EditorState& state);

std::string import_current_tile_sheet(workspace::EditorState& state, std::span<const std::uint8_t> file);
std::string import_current_palette(workspace::EditorState& state, std::span<const std::uint8_t> file);
std::string import_current_arrangements(workspace::EditorState& state, std::span<const std::uint8_t> file);

}  // namespace tessaloon::exchange
