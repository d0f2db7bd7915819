#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QString>

#include "shell/art_folder_link.hpp"
#include "shell/dialogs.hpp"
#include "shell/import_messages.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

class QWidget;

namespace tessaloon::shell {

// File → "Link Art Folder…" and "Unlink Art Folder", the link they make or end, and View →
// "Import Messages", which lists the folder's files that were refused.
class ArtFolderCommands {
public:
    struct Window {
        QWidget* owner = nullptr;
        std::function<void(const QString&)> report;
        // A file of the folder was imported: the window shows the changed image.
        std::function<void()> show_import;
        // A link was made or ended: the window shows which file items are on.
        std::function<void()> show_file_state;
    };

    ArtFolderCommands(workspace::EditorState& state, Settings& settings, Dialogs& dialogs, Window window);

    // Exports the open image, whose file is `image` (none for an image without a file), to the
    // folder the user chooses, which is watched from then on.
    void link_command(const std::optional<std::filesystem::path>& image);
    void unlink_command();

    ArtFolderLink& link() { return link_; }
    ImportMessages& messages() const { return *messages_; }

private:
    void file_imported(const QString& report);
    void problem(const QString& text);

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    Window window_;
    // A window beside the editor's, which owns it.
    ImportMessages* messages_;
    ArtFolderLink link_;
};

}  // namespace tessaloon::shell
