#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include <QString>

#include "shell/dialogs.hpp"
#include "shell/document_title.hpp"
#include "shell/patch_commands.hpp"
#include "shell/recent_files.hpp"
#include "shell/recovery_keeper.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/recovery_file.hpp"

class QMenu;
class QWidget;

namespace tessaloon::shell {

// The commands that put another image in the window or write it to a file: File → Open…, Open
// Recent, a dropped file, Open with Patch…, Restore Backup…, Save… and Save to, and the
// recovered changes offered at start; with where the image came from, which they keep.
// Unsaved edits are never lost by accident: closing and opening another image ask first.
class FileCommands {
public:
    struct Window {
        QWidget* owner = nullptr;
        // Another image is open: the window watches its file, if it has one, and shows it.
        std::function<void()> show_opened;
        // The image was saved to the file that is now its own.
        std::function<void()> saved;
        std::function<void()> show_file_state;
        std::function<void(const QString&)> report;
    };

    // Fills `open_recent`, File → Open Recent, and keeps it up to date.
    FileCommands(workspace::EditorState& state, Dialogs& dialogs, Settings& settings, QMenu& open_recent,
                 Window window);

    void open_command();
    // Opens the image once a file is chosen: a failure shows its message and keeps what the
    // editor had. Asks nothing; true when the image was loaded.
    bool open_file(const std::filesystem::path& path);
    // A recent or dropped file, once unsaved changes are settled.
    void open_in_place_of_the_image(const std::filesystem::path& path);
    // The patched image has no file of its own until it is saved.
    void open_with_patch_command(PatchCommands& patches);
    // One of the open image's backups, opened without a file of its own.
    void restore_backup_command();
    // Each true when the image was written.
    bool save_as_command();
    bool save_to_current_file_command();
    // True when the window now holds recovered changes.
    bool offer_recovery(RecoveryKeeper& keeper);
    // Whether unsaved changes may go: none, saved first, or the user let them go.
    bool may_close();

    void clear_recent_files();
    int recent_file_count() const { return static_cast<int>(recent_files_.paths().size()); }

    const ImageOrigin& origin() const { return origin_; }
    // The file the open image came from or was last saved to; none before the first open and
    // for a patched image until Save... names one.
    std::optional<std::filesystem::path> current_file() const;
    // Whether an image has been opened: until then there is nothing to save or patch.
    bool image_open() const { return !std::holds_alternative<std::monostate>(origin_); }
    // The image a recovery file keeps the changes of: its file, or its name when it has none.
    std::optional<workspace::RecoveredImage> recovered_image() const;
    // Whether the title shows the modified mark: unsaved changes to a file's image, or any
    // edit of a patched image, which is unsaved from the start.
    bool shows_modified_mark() const;

private:
    void open_recent_file(const std::filesystem::path& path);
    // A save to a file the user has just chosen is reported in a box; one to the open file in
    // the status bar, unless it failed or stored the streams otherwise than usual.
    enum class SaveReportPlace { box, status_bar };
    bool save_to(const std::filesystem::path& path, SaveReportPlace report);
    bool may_replace_image();
    bool settle_unsaved_changes(CloseAnswer answer);
    void add_recent_file(const std::filesystem::path& path);
    void fill_recent_files_menu();

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    Settings& settings_;
    QMenu& open_recent_;
    Window window_;
    RecentFiles recent_files_;
    ImageOrigin origin_;
};

}  // namespace tessaloon::shell
