#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "workspace/ids.hpp"

namespace tessaloon::workspace {

// What a left press in a tile editor does.
enum class DrawingTool { pencil, line, rectangle, filled_rectangle, fill, eyedropper };

inline constexpr std::array kDrawingTools = {DrawingTool::pencil,           DrawingTool::line, DrawingTool::rectangle,
                                             DrawingTool::filled_rectangle, DrawingTool::fill, DrawingTool::eyedropper};

// "Pencil", "Filled Rectangle": as the tool bar, the Tools menu and the status bar name them.
constexpr std::string_view tool_name(DrawingTool tool) {
    switch (tool) {
    case DrawingTool::pencil: return "Pencil";
    case DrawingTool::line: return "Line";
    case DrawingTool::rectangle: return "Rectangle";
    case DrawingTool::filled_rectangle: return "Filled Rectangle";
    case DrawingTool::fill: return "Fill";
    case DrawingTool::eyedropper: return "Eyedropper";
    }
    return {};
}

// The drag of the left button in a tile editor, from its press to its release.
struct Stroke {
    // The tile being drawn in, which names the editor: a stroke draws in one editor only.
    std::optional<TileNumber> tile;
    // Where a line or rectangle began.
    CellPosition anchor;
    // The stroke's newest pixel while the pointer has stayed on the editor: the pencil joins
    // the next position to it, and a line or rectangle ends there.
    std::optional<CellPosition> last;
    // The stroke's newest pixel of the Arrange editor's block, as a row and column of its
    // 32 × 32 pixels, while the pointer has stayed on that editor: painting there joins to it.
    std::optional<CellPosition> block_last;
};

struct Drawing {
    DrawingTool tool = DrawingTool::pencil;
    Stroke stroke;
};

}  // namespace tessaloon::workspace
