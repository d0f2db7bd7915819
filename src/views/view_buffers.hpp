#pragma once

#include "views/pixel_buffer.hpp"

namespace tessaloon::views {

// The six picture views' buffers, made once and kept for the whole run.
struct ViewBuffers {
    TileSheetBuffer tile_sheet;
    TileEditorBuffer layer_one;
    TileEditorBuffer layer_two;
    PaletteStripBuffer palette_strip;
    ArrangementsStripBuffer arrangements_strip;
    ArrangeEditorBuffer arrange_editor;
};

}  // namespace tessaloon::views
