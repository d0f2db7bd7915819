#pragma once

#include <QWidget>

#include "shell/dialogs.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// File → "Export Patch…" and "Open with Patch…": patches against an original image, whose
// file the settings remember.
class PatchCommands {
public:
    PatchCommands(workspace::EditorState& state, Dialogs& dialogs, Settings& settings)
        : state_(state), dialogs_(dialogs), settings_(settings) {}

    // Writes a BPS or IPS patch (by the chosen name) that turns the original into the image as
    // the next save would write it. Asks for the original only while none is remembered or
    // the remembered file has gone; refused while the edits do not fit a save.
    void export_patch(QWidget* owner);

    // Opens an original image with a patch applied, all in memory: true when the editor now
    // holds the patched image, which has no file of its own until it is saved.
    bool open_with_patch(QWidget* owner);

private:
    workspace::EditorState& state_;
    Dialogs& dialogs_;
    Settings& settings_;
};

}  // namespace tessaloon::shell
