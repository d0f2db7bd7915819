#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QSize>

#include "shell/art_folder_commands.hpp"
#include "shell/block_commands.hpp"
#include "shell/client_area.hpp"
#include "shell/clipboard_commands.hpp"
#include "shell/command_ids.hpp"
#include "shell/dialogs.hpp"
#include "shell/document_title.hpp"
#include "shell/drawing_commands.hpp"
#include "shell/editor_views.hpp"
#include "shell/file_commands.hpp"
#include "shell/image_places.hpp"
#include "shell/image_reload.hpp"
#include "shell/image_watcher.hpp"
#include "shell/menu_bar.hpp"
#include "shell/patch_commands.hpp"
#include "shell/recovery_keeper.hpp"
#include "shell/run_in_emulator.hpp"
#include "shell/selection_lists.hpp"
#include "shell/settings.hpp"
#include "shell/status_line.hpp"
#include "shell/view_options.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// "Tessaloon Tile Editor": the menus, the three lists and the eight views. Commands and list
// choices call the logic; Refresh views and Sync sliders repaint what the logic changed.
class MainWindow : public QMainWindow {
public:
    MainWindow(workspace::EditorState& state, Dialogs& dialogs);
    ~MainWindow() override;

    // The client area's size when the window is not maximised: it ends at the right edge of
    // Layer 2 and at the bottom edge of Arrangements.
    static QSize normal_client_size();

    void run_command(CommandId id);

    // Opens the image as File → Open does once a file is chosen: a failure shows its message
    // and keeps what the editor had. Asks nothing; true when the image was loaded.
    bool open_file(const std::filesystem::path& path);
    // The file the open image came from or was last saved to; none before the first open and
    // for a patched image until Save... names one.
    std::optional<std::filesystem::path> current_file() const;
    // At start: offers the unsaved changes of an editor that quit unexpectedly, one recovery
    // file at a time until one is recovered. True when the window now holds recovered changes.
    bool offer_recovery();
    RecoveryKeeper& recovery() const { return *recovery_; }
    EmulatorLauncher& emulator_launcher() const { return emulator_->launcher(); }
    ArtFolderLink& art_folder_link() const { return art_folder_->link(); }
    ImportMessages& import_messages() const { return art_folder_->messages(); }

    // Whether an image has been opened: until then there is nothing to save or patch.
    bool image_open() const { return file_commands_->image_open(); }

    // Repaints the six picture views, rewrites the 16 property boxes and shows the file state.
    void refresh_views();
    // Sets the three sliders from the current colour; no colour is written.
    void sync_sliders();

    ClientArea& client_area() const { return *client_area_; }
    EditorViews& views() const { return *views_; }
    SelectionLists& lists() const { return *lists_; }
    StatusLine& status_line() const { return *status_line_; }
    ViewOptions& view_options() const { return *view_options_; }
    BlockCommands& block_commands() const { return *block_commands_; }

    // The title with its file name, its modified mark, the Save to item's text and which save
    // and patch items are on, after anything that may have changed them.
    void show_file_state();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A change of the image on disk that had to wait is dealt with once the window is active.
    void changeEvent(QEvent* event) override;
    // Sees every left-button release of the application: it ends a stroke wherever the
    // stroke began.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const ImageOrigin& origin() const { return file_commands_->origin(); }
    void apply(views::ViewUpdate update);
    void list_chosen(ListId list, int position);
    // The lists, sliders and views after another image was opened, at the place the user left
    // it when it has one.
    void show_opened_image();
    // Keeps the lists' selection as the open file's place.
    void remember_place();
    // File → Export and File → Import; an import repaints like any edit.
    void exchange_command(CommandId id);
    // The block tools: each repaints what it changed.
    void block_command(CommandId id);
    // View → Paint in Arrange: how a left drag in Arrange acts, kept in the settings.
    void set_paint_in_arrange(bool paint);
    void undo_command();
    void redo_command();
    // Names on the Undo and Redo items what they will act on; each is off with nothing to act on.
    void show_history_state();
    // After an edit of tiles: `before` (a note of the edit's own) and, when arrangements use the
    // tiles, the warning that they show the change, in the status bar.
    void report_changed_tiles(workspace::TileBlock block, const QString& before);
    void connect_property_edits();

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    ClientArea* client_area_;
    std::unique_ptr<EditorViews> views_;
    std::unique_ptr<SelectionLists> lists_;
    Settings settings_;
    std::unique_ptr<StatusLine> status_line_;
    std::unique_ptr<ViewOptions> view_options_;
    std::unique_ptr<PatchCommands> patch_commands_;
    std::unique_ptr<DrawingCommands> drawing_commands_;
    std::unique_ptr<ClipboardCommands> clipboard_commands_;
    std::unique_ptr<BlockCommands> block_commands_;
    FileMenuItems file_menu_;
    std::unique_ptr<FileCommands> file_commands_;
    ImagePlaces places_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    std::unique_ptr<ImageReload> reload_;
    std::unique_ptr<ImageWatcher> watcher_;
    std::unique_ptr<RunInEmulator> emulator_;
    std::unique_ptr<ArtFolderCommands> art_folder_;
};

}  // namespace tessaloon::shell
