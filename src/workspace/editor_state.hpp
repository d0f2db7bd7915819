#pragma once

#include "rom/rom_image.hpp"
#include "workspace/arrangement_observer.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/drawing.hpp"
#include "workspace/selection.hpp"
#include "workspace/store_scratch.hpp"
#include "workspace/undo_history.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Everything the editor knows, in fixed-size storage: create one at start-up (on the heap,
// it is several megabytes) and keep it for the whole run. Tests create a fresh one each.
struct EditorState {
    rom::RomImage image;
    // The form of the file the image came from, which a save writes back.
    rom::ImageForm image_form = rom::ImageForm::with_header;
    Workspace workspace;
    Selection selection;
    WorkingPalette working_palette;
    UndoHistory undo_history;
    EditClipboard clipboard;
    Drawing drawing;
    // The data differs from what the last successful open or save left: an edit changed it
    // and undoing or redoing has not brought it back.
    bool unsaved_changes = false;
    // Follows every change to the arrangements (the tile usage counts); none when nobody does.
    ArrangementObserver* arrangement_observer = nullptr;

    // Every edit, Undo and Redo ends with this.
    void note_changes() { unsaved_changes = undo_history.differs_from_saved(); }
    // After opening an image that exists only in memory: unsaved until it is saved.
    void note_in_no_file() {
        undo_history.mark_in_no_file();
        note_changes();
    }

    // Open reads and decodes into these and takes them over only when the whole image loaded,
    // so a refused file leaves the editor as it was.
    rom::RomImage image_being_opened;
    Workspace workspace_being_opened;
    // Save encodes and lays out the property bank here first, so that a save that does not
    // fit changes nothing.
    StoreScratch store_scratch;
};

}  // namespace tessaloon::workspace
