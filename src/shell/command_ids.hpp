#pragma once

namespace tessaloon::shell {

// The ids of the menu commands and of the main window's lists. Each action and list carries
// its id as data (QAction::data, the "controlId" property), so commands go by number.
enum class CommandId : int {
    exit = 1,
    about = 2,
    tileset_list = 3,
    open = 4,
    save = 5,
    palette_list = 6,
    subpalette_list = 7,
    undo = 24,
    // Ids the window's own additions use, well clear of the property boxes' 8..23.
    save_to_current_file = 40,
    clear_recent_files = 41,
};

// The name of the dynamic property that holds a control's id.
inline constexpr const char* kControlIdProperty = "controlId";

}  // namespace tessaloon::shell
