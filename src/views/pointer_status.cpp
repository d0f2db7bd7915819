/*
 * Builds the lines of the status bar from the editor state and the pointer's position. The
 * functions that take a point follow one path: the view's own hit test turns the point into an
 * optional tile, pixel, swatch, arrangement or cell, a miss gives an empty text, and a hit is
 * looked up where needed and formatted. The characters lie inside the returned StatusText, so a
 * view of them is valid only while that object lives. The editor state is read and not changed.
 */
#include "views/pointer_status.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string_view>

#include "views/all_subpalettes_strip.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/current_palette.hpp"
#include "workspace/tile.hpp"
#include "workspace/tilemap_entry.hpp"

namespace tessaloon::views {

using workspace::CellPosition;

namespace {

const char* yes_no(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

StatusText StatusText::formatted(const char* format, ...) {
    StatusText text;
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text.chars_.data(), text.chars_.size(), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length of the uncut text, or a negative number on failure. A
    // 200-character text is stored as 127 characters and a terminator, so its length becomes 127;
    // a failure gives an empty text.
    text.length_ = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kCapacity)));
    return text;
}

StatusText selection_status(const workspace::EditorState& state) {
    const workspace::Selection& s = state.selection;
    // A string_view need not end in a null character, so the name goes to the format as a length
    // and a pointer, and %.*s takes that length as an int.
    const std::string_view tool = workspace::tool_name(state.drawing.tool);
    const workspace::TileBlock block = workspace::current_block(s);
    // A block of one tile takes the shorter line below, which names the selected tile itself.
    if (block.columns * block.rows > 1) {
        return StatusText::formatted(
            "Current: tiles %d by %d from 0x%03X (%d), colour %d, arrangement 0x%03X (%d), %.*s", block.columns,
            block.rows, block.first.value, block.first.value, s.colour, s.arrangement.value, s.arrangement.value,
            static_cast<int>(tool.size()), tool.data());
    }
    return StatusText::formatted("Current: tile 0x%03X (%d), colour %d, arrangement 0x%03X (%d), %.*s", s.tile.value,
                                 s.tile.value, s.colour, s.arrangement.value, s.arrangement.value,
                                 static_cast<int>(tool.size()), tool.data());
}

StatusText tile_sheet_status(ClientPoint point) {
    const std::optional<workspace::TileNumber> tile = tile_sheet_tile_at(point);
    if (!tile) return {};
    return StatusText::formatted("Tiles: tile 0x%03X (%d)", tile->value, tile->value);
}

StatusText tile_editor_status(const workspace::EditorState& state, Layer layer, ClientPoint point) {
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!pixel) return {};
    const workspace::TileNumber tile = edited_tile(state, layer);
    // This reads the stored tile, so a line or rectangle still being dragged does not show in the
    // reported colour until the release has painted it.
    const int colour = workspace::read_pixel(state.workspace.tileset(state.selection.tileset).tile(tile), *pixel);
    return StatusText::formatted("Layer %d: tile 0x%03X (%d), row %d, column %d, colour %d",
                                 layer == Layer::one ? 1 : 2, tile.value, tile.value, pixel->row, pixel->column,
                                 colour);
}

namespace {

// "subpalette 2, " when the strip shows every subpalette, nothing when it shows one.
StatusText swatch_status(const workspace::EditorState& state, int subpalette, int colour, std::string_view which) {
    const int length = static_cast<int>(which.size());
    const std::uint32_t rgb = state.working_palette.at(subpalette, colour).value;
    const std::optional<rom::FileOffset> palette = workspace::current_palette_offset(state);
    // Without a palette offset there is no word to read from the image, but the working palette
    // still has a colour to show.
    if (!palette) {
        return StatusText::formatted("Palette: %.*scolour %d, no palette, RGB #%06X", length, which.data(), colour,
                                     rgb);
    }
    // The word comes from the image and the RGB value from the working palette, which are separate
    // stores.
    const std::uint16_t word = state.image.word(workspace::colour_offset(*palette, subpalette, colour));
    return StatusText::formatted("Palette: %.*scolour %d, BGR555 0x%04X, RGB #%06X", length, which.data(), colour, word,
                                 rgb);
}

}  // namespace

StatusText palette_strip_status(const workspace::EditorState& state, ClientPoint point) {
    const std::optional<int> colour = palette_strip_colour_at(point);
    if (!colour) return {};
    return swatch_status(state, state.selection.subpalette, *colour, "");
}

StatusText all_subpalettes_status(const workspace::EditorState& state, ClientPoint point) {
    const std::optional<PaletteSwatch> swatch = all_subpalettes_swatch_at(point);
    if (!swatch) return {};
    // Kept in a named local because the view passed on points into it.
    const StatusText which = StatusText::formatted("subpalette %d, ", swatch->subpalette);
    return swatch_status(state, swatch->subpalette, swatch->colour, which.view());
}

StatusText arrangements_strip_status(const workspace::EditorState& state, ClientPoint point) {
    const std::optional<workspace::ArrangementNumber> arrangement = strip_arrangement_at(state, point);
    if (!arrangement) return {};
    return StatusText::formatted("Arrangements: arrangement 0x%03X (%d)", arrangement->value, arrangement->value);
}

StatusText arrange_editor_status(const workspace::EditorState& state, ClientPoint point) {
    const std::optional<CellPosition> cell = arrange_editor_cell_at(point);
    if (!cell) return {};
    const workspace::TilemapEntry entry =
        state.workspace.tileset(state.selection.tileset).entry(state.selection.arrangement, *cell);
    const int tile = entry.tile().value;
    // With a first drawn number of 2, palette 5 is reported as subpalette 3 and palette 1 as
    // having none.
    const int palette = entry.palette_number();
    // Palette numbers below 2 have no colours in the working palette.
    const StatusText subpalette =
        palette >= workspace::kFirstDrawnPaletteNumber
            ? StatusText::formatted("subpalette %d", palette - workspace::kFirstDrawnPaletteNumber)
            : StatusText::formatted("no subpalette");
    // With tile 1023, palette 0, both flips set and one-digit row and column, this line takes 119
    // of the 127 characters a StatusText holds, so a further field could be cut off.
    return StatusText::formatted(
        "Arrange: row %d, column %d: tile 0x%03X (%d), palette %d (%.*s), priority %d, H flip %s, V flip %s, "
        "word 0x%04X",
        cell->row, cell->column, tile, tile, palette, static_cast<int>(subpalette.view().size()),
        subpalette.view().data(), entry.priority() ? 1 : 0, yes_no(entry.horizontal_flip()),
        yes_no(entry.vertical_flip()), entry.value);
}

// Takes a box number instead of a point; with four columns, box 7 is row 1, column 3.
StatusText property_grid_status(int box) {
    return StatusText::formatted("Properties: byte %d (row %d, column %d)", box, box / kPropertyGridColumns,
                                 box % kPropertyGridColumns);
}

}  // namespace tessaloon::views
