#pragma once

#include <filesystem>
#include <optional>

#include <QWidget>

#include "shell/dialogs.hpp"
#include "shell/document_title.hpp"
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
    // the next save would write it. Asks for the original while none is remembered or the
    // remembered file has gone; otherwise a box names the remembered one and offers to change
    // it. Refused while the edits do not fit a save.
    void export_patch(QWidget* owner);

    // Opens an original image with a patch applied, all in memory: the names of both when the
    // editor now holds the patched image, which has no file of its own until it is saved. A
    // patch made for the image with a copier header in front, opened on one without, is applied
    // behind a blank header when the user agrees. The original used is remembered for Export
    // Patch, in place of another one only when the user agrees.
    std::optional<PatchedImageName> open_with_patch(QWidget* owner);

private:
    // The original to export against, once the user has seen or chosen it.
    std::optional<std::filesystem::path> original_to_export_against(QWidget* owner);
    void remember_original(QWidget* owner, const std::filesystem::path& used);

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    Settings& settings_;
};

}  // namespace tessaloon::shell
