/*
 * Joins the menus, lists, views and file handling of the main window around one shared editor
 * state. Commands arrive in run_command, list choices in list_chosen and view actions in apply;
 * each passes the work to a helper object or a workspace function that changes the state, and then
 * has the displays read the state again. refresh_views does that for most of the window and ends
 * in show_file_state, while the colour sliders follow only through sync_sliders, which callers add
 * when the colour may have changed. The constructor creates the helpers in an order that matters:
 * many hold references to earlier ones, and several callbacks reach members that are created
 * later, so no image may be opened until it has finished.
 */
#include "shell/main_window.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QWheelEvent>

#include "shell/changed_tiles.hpp"
#include "shell/document_title.hpp"
#include "shell/drawing_menus.hpp"
#include "shell/exchange_commands.hpp"
#include "shell/frame_metrics.hpp"
#include "shell/history_items.hpp"
#include "shell/key_table.hpp"
#include "shell/messages.hpp"
#include "shell/preferences_command.hpp"
#include "shell/window_texts.hpp"
#include "views/colour_editor.hpp"
#include "views/pointer_status.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/selection_place.hpp"

namespace tessaloon::shell {

namespace {

// The one local file a drag carries, if it carries exactly one.
std::optional<std::filesystem::path> dragged_file(const QMimeData* data) {
    // The order of the tests matters: first() is reached only once the list is known to hold
    // exactly one entry. A web link or several files at once count as no file.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile()) {
        return std::nullopt;
    }
    return std::filesystem::path(data->urls().first().toLocalFile().toStdString());
}

}  // namespace

QSize MainWindow::normal_client_size() { return {kNormalClientSize.width, kNormalClientSize.height}; }

MainWindow::MainWindow(workspace::EditorState& state, Dialogs& dialogs)
    : state_(state), dialogs_(dialogs), client_area_(new ClientArea), places_(settings_) {
    setObjectName(kMainWindowClass);
    // The menu bar comes first because the file commands take its Open Recent menu by reference.
    file_menu_ = build_menu_bar(*menuBar(), [this](CommandId id) { run_command(id); });
    file_commands_ = std::make_unique<FileCommands>(
        state_, dialogs_, settings_, *file_menu_.open_recent,
        FileCommands::Window{this,
                             [this] {
                                 // These callbacks use the watcher and the art folder link, which
                                 // do not exist yet at this point. They look them up through the
                                 // window when they run, which works as long as that is after
                                 // construction.
                                 watcher_->watch(current_file());
                                 show_opened_image();
                                 art_folder_link().open_image(current_file());
                             },
                             [this] {
                                 // After a save under another name the selection is stored for the
                                 // new path too, so that opening that file later finds it.
                                 remember_place();
                                 watcher_->watch(current_file());
                                 // The path is taken without a test, so this callback may run only
                                 // when there is a current file.
                                 art_folder_link().image_saved_as(*current_file());
                             },
                             [this] { show_file_state(); },
                             [this](const QString& text) { status_line_->show_report(text); }});
    build_drawing_menus(*this, [this](CommandId id) { run_command(id); });
    // Looks up an item for every command in the key table, drawing commands included, so it has to
    // follow both menu builders.
    bind_keys(*menuBar());
    setAcceptDrops(true);
    // Magnified, the client area may outgrow the screen; it then scrolls rather than being cut.
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    // The client area is stretched to fill a larger window, but not squeezed below its minimum
    // size; from there on the scroll bars take over.
    scroller->setWidgetResizable(true);
    // The scroll area takes ownership of the client area, and the window takes ownership of the
    // scroll area below, so neither is deleted by hand.
    scroller->setWidget(client_area_);
    setCentralWidget(scroller);
    status_line_ = std::make_unique<StatusLine>(*statusBar());
    block_commands_ = std::make_unique<BlockCommands>(state_, dialogs_);
    status_line_->show_tile_usage(block_commands_->current_tile_usage());

    // Shared by the client area and the views, so a left drag reported by either ends up in
    // drag_over with its global position. The views are created after the client area gets this
    // function, which is fine because views_ is read when a drag happens.
    const auto left_drag = [this](QPointF global) { views_->drag_over(*client_area_, global); };
    client_area_->on_left_drag(left_drag);
    views_ = std::make_unique<EditorViews>(
        state_, *client_area_, [this](views::ViewUpdate u) { apply(u); }, left_drag);
    lists_ = std::make_unique<SelectionLists>(*client_area_,
                                              [this](ListId list, int position) { list_chosen(list, position); });

    drawing_commands_ =
        std::make_unique<DrawingCommands>(state_, settings_, *menuBar(), *views_,
                                          [this](workspace::TileBlock block) { report_changed_tiles(block, {}); });
    clipboard_commands_ = std::make_unique<ClipboardCommands>(
        state_, dialogs_, *views_,
        ClipboardCommands::Reports{
            [this](workspace::TileBlock block, const QString& before) { report_changed_tiles(block, before); },
            [this](const QString& text) { status_line_->show_report(text); }});
    views_->property_grid().on_stored([this](const QString& text) { status_line_->show_report(text); });
    views_->on_unused_tile([this](workspace::TileNumber tile) { return block_commands_->unused(tile); });
    views_->on_tile_usage_text([this](workspace::TileNumber tile) { return block_commands_->tile_usage(tile); });
    views_->on_pointer_status([this](const views::StatusText& text) { status_line_->show_pointer(text); });
    status_line_->show_selection(views::selection_status(state_));
    view_options_ = std::make_unique<ViewOptions>(settings_, *this, *client_area_, *views_, *lists_, *status_line_);
    menu_action(*menuBar(), CommandId::smallest_streams).setChecked(settings_.smallest_streams());
    patch_commands_ = std::make_unique<PatchCommands>(state_, dialogs_, settings_);
    // Needs the views and the menu item. The value comes from the settings, so nothing is written
    // back to them.
    set_paint_in_arrange(settings_.paint_in_arrange());
    // Installed on the application, the filter sees the events of all its widgets, dialogs
    // included. eventFilter uses the views and the view options, so both must exist by now.
    QCoreApplication::instance()->installEventFilter(this);
    // Typing into a property box refreshes nothing; the Edit menu looks again when it opens.
    if (auto* edit_menu = qobject_cast<QMenu*>(menu_action(*menuBar(), CommandId::undo).parent())) {
        connect(edit_menu, &QMenu::aboutToShow, this, [this] { show_history_state(); });
    }
    show_history_state();

    recovery_ = std::make_unique<RecoveryKeeper>(state_, Settings::state_folder(),
                                                 [this](const QString& text) { status_line_->show_report(text); });
    reload_ = std::make_unique<ImageReload>(
        state_, dialogs_,
        ImageReload::Window{this,
                            [this] {
                                watcher_->note_own_version();
                                show_opened_image();
                            },
                            [this](const QString& text) { status_line_->show_report(text); }});
    // The reloader and the watcher call each other, each through the window, so either could be
    // created first; what counts is that both exist before one of them reports. A change reported
    // while no file is current is ignored.
    watcher_ = std::make_unique<ImageWatcher>([this] {
        if (const std::optional<std::filesystem::path> file = current_file()) reload_->changed(*file);
    });
    // Takes the recovery keeper by reference, so that has to be created first.
    emulator_ = std::make_unique<RunInEmulator>(state_, dialogs_, settings_, *recovery_, this);
    art_folder_ = std::make_unique<ArtFolderCommands>(
        state_, settings_, dialogs_,
        ArtFolderCommands::Window{this, [this](const QString& text) { status_line_->show_report(text); },
                                  [this] {
                                      sync_sliders();
                                      refresh_views();
                                  },
                                  [this] { show_file_state(); }});

    connect_property_edits();
    // Reaches the recovery keeper and the art folder link as well as the menus, which is why the
    // first call waits until the helpers are in place.
    show_file_state();
}

MainWindow::~MainWindow() = default;

void MainWindow::run_command(CommandId id) {
    switch (id) {
    case CommandId::exit: close(); break;
    case CommandId::about: dialogs_.show_message(this, about_box()); break;
    case CommandId::open: file_commands_->open_command(); break;
    // Despite its short name this command asks for a file; saving to the open file is
    // save_to_current_file. The test for an image repeats what the disabled menu item already
    // enforces, so a call by another route does nothing either.
    case CommandId::save:
        if (image_open()) file_commands_->save_as_command();
        break;
    case CommandId::save_to_current_file: file_commands_->save_to_current_file_command(); break;
    case CommandId::clear_recent_files: file_commands_->clear_recent_files(); break;
    case CommandId::open_with_patch: file_commands_->open_with_patch_command(*patch_commands_); break;
    case CommandId::restore_backup: file_commands_->restore_backup_command(); break;
    case CommandId::run_in_emulator: emulator_->run_command(origin()); break;
    case CommandId::preferences:
        run_preferences(dialogs_, this,
                        {settings_, *view_options_, *file_commands_, places_, art_folder_link(), *menuBar(),
                         [this](const QString& command) { return emulator_->run(command, origin()); },
                         [this](bool paint) { set_paint_in_arrange(paint); }, [this] { show_file_state(); }});
        break;
    case CommandId::link_art_folder:
        if (image_open()) art_folder_->link_command(current_file());
        break;
    case CommandId::unlink_art_folder: art_folder_->unlink_command(); break;
    case CommandId::import_messages: art_folder_->messages().show_list(); break;
    case CommandId::export_patch:
        if (image_open()) patch_commands_->export_patch(this);
        break;
    case CommandId::undo: undo_command(); break;
    case CommandId::redo: redo_command(); break;
    case CommandId::copy: clipboard_commands_->copy(); break;
    case CommandId::paste:
        if (clipboard_commands_->paste(this)) refresh_views();
        break;
    case CommandId::cut:
        if (clipboard_commands_->cut()) refresh_views();
        break;
    case CommandId::keys_and_mouse: dialogs_.show_message(this, {"Keys and Mouse", keys_and_mouse_text()}); break;
    case CommandId::import_picture:
    case CommandId::merge_duplicates:
    case CommandId::next_use_of_tile:
    case CommandId::previous_use_of_tile: block_command(id); break;
    // Flips the stored setting, not the item's check mark, and set_paint_in_arrange then makes the
    // mark agree with it.
    case CommandId::paint_in_arrange: set_paint_in_arrange(!settings_.paint_in_arrange()); break;
    case CommandId::smallest_streams:
        // Here the item leads: Qt flips a checkable item before reporting it as triggered, so its
        // mark already shows the new value to store.
        settings_.set_smallest_streams(menu_action(*menuBar(), CommandId::smallest_streams).isChecked());
        break;
    default:
        // The remaining commands are offered in turn. When the drawing commands return false, the
        // id goes on to the exchange commands if it is one of theirs, and otherwise to the view
        // options, so a new command without a case of its own ends up there.
        if (drawing_commands_->run(id)) {
            refresh_views();
        } else if (is_exchange_command(id)) {
            exchange_command(id);
        } else {
            view_options_->run(id);
        }
        break;
    }
}

void MainWindow::list_chosen(ListId list, int position) {
    switch (list) {
    case ListId::tileset_list:
        workspace::select_tileset(state_, workspace::TilesetNumber{position});
        // The palettes on offer depend on the tileset, so the list is filled again, after the
        // selection has changed because it reads the new tileset from there.
        lists_->fill_palette_list(state_.workspace, state_.selection.tileset);
        break;
    case ListId::palette_list: workspace::select_palette_entry(state_, position); break;
    case ListId::subpalette_list: workspace::select_subpalette(state_, position); break;
    }
    remember_place();
    sync_sliders();
    refresh_views();
}

bool MainWindow::open_file(const std::filesystem::path& path) { return file_commands_->open_file(path); }

std::optional<std::filesystem::path> MainWindow::current_file() const { return file_commands_->current_file(); }

bool MainWindow::offer_recovery() { return file_commands_->offer_recovery(*recovery_); }

void MainWindow::show_opened_image() {
    // Without a place of its own the tileset list keeps its item; its palettes now come from
    // the new image.
    workspace::select_tileset(state_, state_.selection.tileset);
    if (const std::optional<std::filesystem::path> file = current_file()) {
        // The stored place must be read before remember_place below, which overwrites it with the
        // current selection. A file with no stored place keeps the selection as it is and gets its
        // first entry there.
        if (const std::optional<workspace::SelectionPlace> place = places_.place(*file)) {
            workspace::select_place(state_, *place);
        }
    }
    // The selection may have come from the stored place rather than from the lists, so they are
    // set to match it.
    lists_->show_place(state_.workspace, workspace::selection_place(state_.selection));
    remember_place();
    sync_sliders();
    refresh_views();
}

void MainWindow::remember_place() {
    // An image without a current file has no path to store the place under, so nothing is kept.
    if (const std::optional<std::filesystem::path> file = current_file()) {
        places_.remember(*file, workspace::selection_place(state_.selection));
    }
}

void MainWindow::exchange_command(CommandId id) {
    const ExchangeOutcome outcome = run_exchange_command({state_, dialogs_, settings_, this}, id);
    // An outcome without a change leaves the status line and the views as they were, its report
    // included.
    if (!outcome.changed) return;
    status_line_->show_report(outcome.report);
    // The sliders are set from the state, so the working palette has to be loaded again before
    // sync_sliders, or they would show the colour from before the exchange.
    workspace::reload_working_palette(state_);
    sync_sliders();
    refresh_views();
    show_history_state();
}

void MainWindow::block_command(CommandId id) {
    bool changed = false;
    switch (id) {
    // The image test comes first, so without an image the import is not even started.
    case CommandId::import_picture: changed = image_open() && block_commands_->import_picture(this); break;
    case CommandId::merge_duplicates: changed = image_open() && block_commands_->merge_duplicates(this); break;
    case CommandId::next_use_of_tile:
    case CommandId::previous_use_of_tile: {
        const auto direction =
            id == CommandId::next_use_of_tile ? scene::SearchDirection::forward : scene::SearchDirection::backward;
        changed = block_commands_->go_to_use(direction);
        if (changed) {
            // The use that was found may lie outside the part of the strip on show, so the strip
            // follows the selection before the views are refreshed.
            views_->arrangements_strip().show_scroll_position();
        } else {
            // With no use to go to, the usage text tells the user why nothing moved.
            status_line_->show_report(block_commands_->current_tile_usage());
        }
        break;
    }
    default: break;
    }
    if (changed) refresh_views();
}

void MainWindow::set_paint_in_arrange(bool paint) {
    // The constructor passes in the stored value itself, and this test spares the settings a
    // needless write.
    if (settings_.paint_in_arrange() != paint) settings_.set_paint_in_arrange(paint);
    menu_action(*menuBar(), CommandId::paint_in_arrange).setChecked(paint);
    if (!paint) {
        // An empty function takes the painting away from the views again.
        views_->paint_in_arrange({});
        return;
    }
    views_->paint_in_arrange([this](views::ClientPoint point, bool pressed, bool shift) {
        const BlockCommands::ArrangePaint painted = block_commands_->paint_in_arrange(point, pressed, shift);
        // The report is shown whether or not a pixel changed, so a stroke that had no effect can
        // still explain itself. The return value alone decides whether the views are refreshed.
        if (!painted.report.isEmpty()) status_line_->show_report(painted.report);
        return painted.changed ? views::ViewUpdate::refresh_views : views::ViewUpdate::nothing;
    });
}

void MainWindow::undo_command() {
    workspace::undo(state_);
    sync_sliders();
    refresh_views();
}

void MainWindow::redo_command() {
    // With nothing to redo the state is unchanged and the refresh is skipped; undo_command
    // refreshes regardless.
    if (workspace::redo(state_) == workspace::RedoResult::redone) {
        sync_sliders();
        refresh_views();
    }
}

void MainWindow::report_changed_tiles(workspace::TileBlock block, const QString& before) {
    const QString warning = changed_tiles_warning(block_commands_->usage(), state_.selection.tileset, block);
    // With "A" before and the warning "B" the report is "A; B". If either is empty the other
    // stands alone without the separator, and if both are, the status line keeps its present text.
    const QString report = before.isEmpty() || warning.isEmpty() ? before + warning : before + "; " + warning;
    if (!report.isEmpty()) status_line_->show_report(report);
}

void MainWindow::show_history_state() { show_history_items(*menuBar(), state_.undo_history); }

void MainWindow::apply(views::ViewUpdate update) {
    switch (update) {
    case views::ViewUpdate::nothing: break;
    case views::ViewUpdate::refresh_views: refresh_views(); break;
    case views::ViewUpdate::sync_sliders_and_refresh_views:
        sync_sliders();
        refresh_views();
        break;
    case views::ViewUpdate::show_subpalette_and_sync_sliders: {
        // The state already holds this subpalette, so the list must not announce the new index as
        // if the user had chosen it. The blocker lasts until the end of this case.
        const QSignalBlocker quiet(lists_->subpalette_list());
        lists_->subpalette_list().setCurrentIndex(state_.selection.subpalette);
        sync_sliders();
        refresh_views();
        break;
    }
    case views::ViewUpdate::repaint_strip:
        // Scrolling changes no image data, so the pictures, the history and the file state are
        // left alone. The pointer status is renewed because another arrangement may now lie under
        // a pointer that has not moved.
        views_->arrangements_strip().show_scroll_position();
        views_->refresh_pointer_status();
        break;
    }
}

// Leaves the sliders and the selection lists alone: whoever changes the colour calls sync_sliders
// as well, and whoever moves the selection from outside the lists updates them.
void MainWindow::refresh_views() {
    views_->repaint_pictures();
    views_->property_grid().show_properties();
    show_history_state();
    status_line_->show_selection(views::selection_status(state_));
    status_line_->show_tile_usage(block_commands_->current_tile_usage());
    views_->refresh_pointer_status();
    show_file_state();
}

void MainWindow::sync_sliders() {
    views_->colour_editor().show_positions(views::slider_positions(state_));
    views_->colour_text().show_colour(views::slider_positions(state_));
}

// Before the first open there is nothing worth a file: saving would write an image of zeros
// over whatever file was chosen.
void MainWindow::show_file_state() {
    const std::optional<std::filesystem::path> file = current_file();
    // This method runs after each refresh and each byte typed into a property box, so the recovery
    // keeper and the art folder link hear of changes without their own hooks in the editing code.
    recovery_->note_changes(file_commands_->recovered_image());
    art_folder_link().note_changes();
    setWindowTitle(document_title(origin()));
    // Qt shows the modified mark where the title has its [*] placeholder, so the title is set
    // first.
    setWindowModified(file_commands_->shows_modified_mark());
    file_menu_.save_to_current_file->setText(save_to_current_file_text(file));
    file_menu_.save_to_current_file->setEnabled(file.has_value());
    // Items that work on the image itself ask image_open(); Restore Backup and Save to the open
    // file need a path and ask for the file instead.
    menu_action(*menuBar(), CommandId::save).setEnabled(image_open());
    menu_action(*menuBar(), CommandId::export_patch).setEnabled(image_open());
    menu_action(*menuBar(), CommandId::run_in_emulator).setEnabled(image_open());
    menu_action(*menuBar(), CommandId::restore_backup).setEnabled(file.has_value());
    menu_action(*menuBar(), CommandId::link_art_folder).setEnabled(image_open());
    menu_action(*menuBar(), CommandId::unlink_art_folder).setEnabled(art_folder_link().folder().has_value());
}

// The property grid stores what is typed without a refresh; the title and Undo must follow
// all the same, or Ctrl+Z would find Undo still off after the first byte typed.
void MainWindow::connect_property_edits() {
    for (int i = 0; i < views::kPropertyBoxCount; ++i) {
        // textEdited is emitted for typing but not when the program sets the text, so
        // show_properties filling the boxes during a refresh does not come back here.
        connect(&views_->property_grid().box(i), &QLineEdit::textEdited, this, [this] {
            show_file_state();
            show_history_state();
        });
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A drag may end over a different widget from the one it began on, so the release is
        // caught wherever it lands. The event still goes on to its receiver. Qt can deliver one
        // release to several objects in turn, so this may run more than once for it and has to
        // bear repetition.
        views_->left_released();
        show_history_state();
    }
    // Ctrl+wheel zooms wherever the pointer is in the window, before any view scrolls.
    if (event->type() == QEvent::Wheel && static_cast<const QWheelEvent*>(event)->modifiers() & Qt::ControlModifier) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Only the sign counts: a turn of 120 and one of 15 each zoom by one step. A purely
        // sideways turn gives 0 and goes on to the views.
        const int turn = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        // Qt also passes the event through the native window object, which is not a widget; the
        // cast gives null for it, so that pass does not zoom. The window test leaves dialogs their
        // own wheel.
        if (widget != nullptr && widget->window() == this && turn != 0) {
            view_options_->run(turn > 0 ? CommandId::zoom_in : CommandId::zoom_out);
            // Stops the event here, so that no view scrolls while the window zooms.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (file_commands_->may_close()) {
        // The recovery data goes only once closing is settled; if the user backs out, it stays in
        // place along with the open image.
        recovery_->remove();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Activation changes are reported on losing focus as well as on gaining it, and only the gain
    // matters here. The tests also keep reload_ untouched during construction, when setting the
    // title already sends a change event before the window is active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) reload_->window_activated(current_file());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag left unaccepted is refused by Qt, so its drop never reaches dropEvent.
    if (dragged_file(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<std::filesystem::path> path = dragged_file(event->mimeData());
    if (!path) {
        return;
    }
    event->acceptProposedAction();
    file_commands_->open_in_place_of_the_image(*path);
}

}  // namespace tessaloon::shell
