#pragma once

#include <functional>
#include <optional>

#include "shell/command_ids.hpp"
#include "workspace/drawing.hpp"

class QMainWindow;
class QMenuBar;

namespace tessaloon::shell {

// The menus of drawing and of the tiles: View gains "Show All Subpalettes", Edit gains Cut before Copy and the Tile
// submenu (flips, rotations, shifts, Clear); "&Tools" follows View with the six tools, one checked at a time, and the
// same items make the tool bar in the menu bar's right corner; "&Help" with "Keys and Mouse" goes before About. Their
// keys come from the key table. Every item reports its id to run_command.
void build_drawing_menus(QMainWindow& window, const std::function<void(CommandId)>& run_command);

// The command that chooses a tool, and back.
CommandId tool_command(workspace::DrawingTool tool);
std::optional<workspace::DrawingTool> chosen_tool(CommandId id);

}  // namespace tessaloon::shell
