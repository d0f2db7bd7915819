#pragma once

#include "rom/rom_image.hpp"
#include "workspace/selection.hpp"
#include "workspace/undo_history.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Everything the editor knows, in fixed-size storage: create one at start-up (on the heap,
// it is several megabytes) and keep it for the whole run. Tests create a fresh one each.
struct EditorState {
    rom::RomImage image;
    Workspace workspace;
    Selection selection;
    WorkingPalette working_palette;
    UndoHistory undo_history;
    // Any edit since the last successful open or save: pixels, entries, colours, properties.
    bool unsaved_changes = false;
};

}  // namespace tessaloon::workspace
