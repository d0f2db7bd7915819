#pragma once

#include <cstddef>

#include "rom/rom_image.hpp"
#include "workspace/arrangement_observer.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/drawing.hpp"
#include "workspace/selection.hpp"
#include "workspace/store_scratch.hpp"
#include "workspace/undo_history.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Everything the editor knows, in fixed-size storage: create one at start-up with new (or
// std::make_unique; it is many megabytes, never on the stack) and keep it for the whole run.
// Tests create a fresh one each.
//
// Its storage comes from pages the system hands out zeroed, and the constructor leaves the
// large arrays, which have no initialisers, as those pages hold them: a fresh state is all
// zero like any other, but costs only the pages a run touches, not a clearing of every byte.
struct EditorState {
    EditorState();
    ~EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* storage, std::size_t size) noexcept;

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
