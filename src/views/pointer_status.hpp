#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "views/tile_editor.hpp"
#include "views/view_geometry.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// A line of the status bar, held without allocation. Empty when the pointer is over no cell.
class StatusText {
public:
    static constexpr std::size_t kCapacity = 127;

    StatusText() = default;
    // Formats like printf; a longer text is cut at kCapacity characters.
    [[gnu::format(printf, 1, 2)]] static StatusText formatted(const char* format, ...);

    std::string_view view() const { return {chars_.data(), length_}; }
    bool empty() const { return length_ == 0; }
    friend bool operator==(const StatusText& a, const StatusText& b) { return a.view() == b.view(); }

private:
    std::array<char, kCapacity + 1> chars_{};
    std::size_t length_ = 0;
};

// What is current at all times: tile (or the block of tiles), colour, arrangement and tool.
StatusText selection_status(const workspace::EditorState& state);

// What lies under the pointer at a point of a view's client area; empty outside the view.
// Tile and arrangement numbers show in hexadecimal and decimal.
StatusText tile_sheet_status(ClientPoint point);
// The edited tile, the pixel's row and column and its colour index.
StatusText tile_editor_status(const workspace::EditorState& state, Layer layer, ClientPoint point);
// The colour index, its BGR555 word in the ROM image and the RGB value it shows as.
StatusText palette_strip_status(const workspace::EditorState& state, ClientPoint point);
StatusText all_subpalettes_status(const workspace::EditorState& state, ClientPoint point);
StatusText arrangements_strip_status(const workspace::EditorState& state, ClientPoint point);
// The cell and its tilemap entry taken apart, with the raw word.
StatusText arrange_editor_status(const workspace::EditorState& state, ClientPoint point);
// The property byte's index within the block and its cell.
StatusText property_grid_status(int box);

}  // namespace tessaloon::views
