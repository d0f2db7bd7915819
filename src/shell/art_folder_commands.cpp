/*
 * Connects the art folder link to the user: the commands ask for a folder, start or end the link
 * and report the outcome, while the link's own reports come back through file_imported and
 * problem.
 */
#include "shell/art_folder_commands.hpp"

#include "workspace/selection_operations.hpp"

namespace tessaloon::shell {

// The parameter `window` is moved from, so later members read window_. messages_ is declared
// before link_, so it exists before the link whose reports use it.
ArtFolderCommands::ArtFolderCommands(workspace::EditorState& state, Settings& settings, Dialogs& dialogs, Window window)
    : state_(state),
      dialogs_(dialogs),
      window_(std::move(window)),
      messages_(new ImportMessages(window_.owner)),
      link_(state, settings,
            ArtFolderLink::Reports{[this](const QString& report) { file_imported(report); },
                                   [this](const QString& text) { problem(text); }}) {}

void ArtFolderCommands::link_command(const std::optional<std::filesystem::path>& image) {
    const std::optional<std::filesystem::path> folder = dialogs_.choose_art_folder(window_.owner);
    if (!folder) return;
    if (const std::optional<QString> failure = link_.link(image, *folder)) {
        dialogs_.show_message(window_.owner, {{}, *failure});
        return;
    }
    window_.report(QString::fromStdString("Linked " + link_.folder()->string() +
                                          ": files saved there are imported, and edits written back."));
    window_.show_file_state();
}

void ArtFolderCommands::unlink_command() {
    // A copy, since unlink empties the optional that folder() refers to and the report still needs
    // the path.
    const std::optional<std::filesystem::path> folder = link_.folder();
    if (!folder) return;
    link_.unlink();
    window_.report(QString::fromStdString("Unlinked " + folder->string() + "."));
    window_.show_file_state();
}

void ArtFolderCommands::file_imported(const QString& report) {
    window_.report(report);
    // Comes before show_import, so that the window refreshes with the palette already reloaded.
    workspace::reload_working_palette(state_);
    window_.show_import();
}

void ArtFolderCommands::problem(const QString& text) {
    window_.report(text);
    // The list gets problems only; a successful import goes to the report alone.
    messages_->add(text);
}

}  // namespace tessaloon::shell
