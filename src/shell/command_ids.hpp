#pragma once

namespace tessaloon::shell {

// The ids of the menu commands. Each action carries its id as data (QAction::data), so
// commands go by number.
enum class CommandId : int {
    exit = 1,
    about = 2,
    open = 4,
    save = 5,
    undo = 24,
    redo = 25,
    copy = 26,
    paste = 27,
    merge_duplicates = 28,
    next_use_of_tile = 29,
    previous_use_of_tile = 30,
    cut = 31,
    preferences = 32,
    zoom_in = 40,
    zoom_out = 41,
    actual_size = 42,
    show_selection = 43,
    show_grid = 44,
    reset_view_positions = 45,
    smallest_streams = 46,
    show_unused_tiles = 47,
    paint_in_arrange = 48,
    show_all_subpalettes = 49,
    export_tile_sheet = 50,
    export_palette = 51,
    export_arrangements = 52,
    import_tile_sheet = 53,
    import_palette = 54,
    import_arrangements = 55,
    import_picture = 56,
    import_messages = 57,
    export_patch = 60,
    open_with_patch = 61,
    save_to_current_file = 70,
    clear_recent_files = 71,
    restore_backup = 72,
    link_art_folder = 73,
    unlink_art_folder = 74,
    tool_pencil = 80,
    tool_line = 81,
    tool_rectangle = 82,
    tool_filled_rectangle = 83,
    tool_fill = 84,
    tool_eyedropper = 85,
    flip_horizontally = 90,
    flip_vertically = 91,
    rotate_clockwise = 92,
    rotate_counter_clockwise = 93,
    shift_left = 94,
    shift_right = 95,
    shift_up = 96,
    shift_down = 97,
    clear_tile = 98,
    keys_and_mouse = 100,
    run_in_emulator = 110,
};

// The ids of the main window's lists, from the same range of control ids as the commands.
// Each list carries its id in the "controlId" property.
enum class ListId : int {
    tileset_list = 3,
    palette_list = 6,
    subpalette_list = 7,
};

// The name of the dynamic property that holds a control's id.
inline constexpr const char* kControlIdProperty = "controlId";

}  // namespace tessaloon::shell
