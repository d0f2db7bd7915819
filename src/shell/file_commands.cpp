/*
 * Carries out the commands that open, save, restore and recover images, with a dialog wherever the
 * user must choose or confirm. Commands that replace the image first let may_replace_image settle
 * unsaved edits; open_file itself asks nothing and leaves that to its callers. They share origin_,
 * which changes only after a load or save has succeeded, and from which current_file,
 * recovered_image and the modified mark are derived. It is set before window_.show_opened or
 * show_file_state runs, so that the window then finds the new origin and not the previous one.
 */
#include "shell/file_commands.hpp"

#include <QAction>
#include <QMenu>

#include <system_error>
#include <vector>

#include "io/backups.hpp"
#include "shell/command_ids.hpp"
#include "shell/messages.hpp"
#include "shell/start_recovery.hpp"
#include "shell/stored_path.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::shell {

namespace {

// "&1 path" for the first nine entries, so that each has its access key, "1&0 path" for the tenth.
QString recent_file_text(int position, const std::filesystem::path& path) {
    // Positions count from 0 and the menu from 1, so position 0 shows as 1 and position 9 as 10.
    const QString number = QString::number(position + 1);
    const QString keyed = number.size() == 1 ? "&" + number : number.left(1) + "&" + number.mid(1);
    // A single ampersand in a menu text marks the access key, so one in the path is doubled to
    // show as itself: position 0 with R&D.bin gives "&1 R&&D.bin".
    return keyed + " " + QString::fromStdString(path.string()).replace('&', "&&");
}

}  // namespace

FileCommands::FileCommands(workspace::EditorState& state, Dialogs& dialogs, Settings& settings, QMenu& open_recent,
                           Window window)
    : state_(state),
      dialogs_(dialogs),
      settings_(settings),
      open_recent_(open_recent),
      window_(std::move(window)),
      recent_files_(settings) {
    fill_recent_files_menu();
}

void FileCommands::open_command() {
    // Unsaved changes are settled before the file dialog appears, so a user who cancels at that
    // question is not asked to pick a file in vain.
    if (!may_replace_image()) {
        return;
    }
    if (const std::optional<std::filesystem::path> path = dialogs_.choose_file_to_open(window_.owner)) {
        open_file(*path);
    }
}

bool FileCommands::open_file(const std::filesystem::path& path) {
    const workspace::OpenResult result = workspace::open_rom_image(state_, path);
    // Returning before origin_ and the recent list are touched keeps both as they were before the
    // failed open.
    if (result.outcome != workspace::OpenOutcome::loaded) {
        dialogs_.show_message(window_.owner, open_failure(result, path));
        return false;
    }
    origin_ = absolute_path(path);
    add_recent_file(std::get<std::filesystem::path>(origin_));
    window_.show_opened();
    return true;
}

void FileCommands::open_with_patch_command(PatchCommands& patches) {
    if (!may_replace_image()) return;
    // An empty result leaves origin_ alone. Otherwise the origin becomes a name and not a path, so
    // current_file finds none, a later Save asks for a file, and the recent list gains nothing.
    if (std::optional<PatchedImageName> opened = patches.open_with_patch(window_.owner)) {
        origin_ = std::move(*opened);
        window_.show_opened();
    }
}

std::optional<std::filesystem::path> FileCommands::current_file() const {
    if (const auto* file = std::get_if<std::filesystem::path>(&origin_)) return *file;
    return std::nullopt;
}

// None before the first open. After that the file identifies the image if it has one, and the name
// made from origin_ does so for a patched, restored or recovered image without a file.
std::optional<workspace::RecoveredImage> FileCommands::recovered_image() const {
    if (!image_open()) return std::nullopt;
    if (const std::optional<std::filesystem::path> file = current_file()) return workspace::RecoveredImage(*file);
    return workspace::RecoveredImage::without_file(unsaved_image_name(origin_).toStdString());
}

bool FileCommands::shows_modified_mark() const {
    if (std::holds_alternative<RestoredBackup>(origin_) || std::holds_alternative<RecoveredUnsavedImage>(origin_)) {
        return state_.unsaved_changes;
    }
    if (std::holds_alternative<PatchedImageName>(origin_)) {
        // The history decides here, not unsaved_changes. One edit that is then undone leaves the
        // undo side empty but redo_size at 1, so the mark stays; it is off only while both sides
        // are empty.
        return !state_.undo_history.empty() || state_.undo_history.redo_size() > 0;
    }
    return image_open() && state_.unsaved_changes;
}

// A file that has gone since it was listed leaves the list, so that it is not offered again.
// One that cannot be looked up (a link loop, a folder without permission) stays listed, and
// opening it says why it cannot be read.
void FileCommands::open_recent_file(const std::filesystem::path& path) {
    // With an error code the lookup cannot throw on a filesystem error. A file that is merely
    // missing leaves the code clear, which tells it from one that could not be looked up.
    std::error_code lookup;
    if (!std::filesystem::exists(path, lookup) && !lookup) {
        recent_files_.remove(path);
        fill_recent_files_menu();
        dialogs_.show_message(window_.owner, recent_file_gone(path));
        return;
    }
    open_in_place_of_the_image(path);
}

void FileCommands::open_in_place_of_the_image(const std::filesystem::path& path) {
    if (may_replace_image()) {
        open_file(path);
    }
}

bool FileCommands::save_as_command() {
    std::optional<std::filesystem::path> suggested = current_file();
    // A restored backup has no current file, so the dialog suggests the image the backup was made
    // of. The user still has to confirm that name before it is written over.
    if (const auto* backup = std::get_if<RestoredBackup>(&origin_)) suggested = backup->image;
    const std::optional<std::filesystem::path> path = dialogs_.choose_file_to_save(window_.owner, suggested);
    return path && save_to(*path, SaveReportPlace::box);
}

bool FileCommands::save_to_current_file_command() {
    const std::optional<std::filesystem::path> file = current_file();
    return file && save_to(*file, SaveReportPlace::status_bar);
}

bool FileCommands::save_to(const std::filesystem::path& path, SaveReportPlace report) {
    // The first attempt never overwrites foreign data; if it meets some, the outcome says so and
    // the user is asked. Only a yes leads to a second attempt with overwriting allowed, and a no
    // ends the command with false and no further report.
    workspace::SaveOptions options{.compression = settings_.smallest_streams() ? workspace::StreamCompression::smallest
                                                                               : workspace::StreamCompression::greedy,
                                   .overwrite_foreign = false,
                                   .backups = settings_.backups()};
    workspace::SaveResult result = workspace::save_rom_image(state_, path, options);
    if (result.outcome == workspace::SaveOutcome::foreign_data) {
        if (!dialogs_.ask(window_.owner, overwrite_foreign_question(result.foreign))) return false;
        options.overwrite_foreign = true;
        result = workspace::save_rom_image(state_, path, options);
    }
    if (result.outcome == workspace::SaveOutcome::saved) {
        // From here on the saved file is the image's own, whatever the origin was before: a
        // patched, restored or recovered image now has a current file, and the next save can go
        // straight to it.
        origin_ = absolute_path(path);
        add_recent_file(std::get<std::filesystem::path>(origin_));
        window_.saved();
    }
    window_.show_file_state();
    if (report == SaveReportPlace::status_bar && !save_needs_a_box(result)) {
        window_.report(saved_status(result, path));
    } else {
        dialogs_.show_message(window_.owner, save_report(result, path));
    }
    return result.outcome == workspace::SaveOutcome::saved;
}

void FileCommands::restore_backup_command() {
    // This is a copy of the path, so it still names the image whose backups are listed even if
    // settling unsaved changes below saves to another file and changes origin_.
    const std::optional<std::filesystem::path> image = current_file();
    if (!image) {
        dialogs_.show_message(window_.owner,
                              {{}, "Only an image opened from its file has backups. Open the image first."});
        return;
    }
    const std::vector<io::Backup> backups = io::list_backups(io::backup_folder(*image, settings_.backups()));
    if (backups.empty()) {
        dialogs_.show_message(window_.owner, no_backups(*image, io::backup_folder(*image, settings_.backups())));
        return;
    }
    ItemChoice choice{"Restore Backup", QString::fromStdString("Backups of " + image->filename().string() + ":"), {}};
    for (const io::Backup& backup : backups) choice.items << QString::fromStdString(io::backup_time_text(backup.time));
    const std::optional<int> chosen = dialogs_.choose_item(window_.owner, choice);
    // The question about unsaved changes comes last, once a backup is chosen, so that merely
    // looking through the list costs nothing.
    if (!chosen || !may_replace_image()) return;
    // The items were added in the order of the backups, so the chosen row is an index into both
    // lists.
    const io::Backup& backup = backups[std::size_t(*chosen)];
    const workspace::OpenResult result = workspace::open_rom_image(state_, backup.path);
    if (result.outcome != workspace::OpenOutcome::loaded) {
        dialogs_.show_message(window_.owner, open_failure(result, backup.path));
        return;
    }
    // The image was read from the backup's path but must not count as that file's. With
    // RestoredBackup as origin, current_file is empty and a save asks for a name instead of
    // writing to the backup.
    state_.note_in_no_file();
    origin_ = RestoredBackup{*image, choice.items[*chosen]};
    window_.show_opened();
}

bool FileCommands::offer_recovery(RecoveryKeeper& keeper) {
    const std::optional<RecoveryOffer> offer = recover_at_start(keeper, state_, dialogs_, window_.owner);
    if (!offer) return false;
    // Changes to an image that never had a file come back under a name only; the others get their
    // original path as origin, so that saving goes there.
    if (offer->header.original.empty()) {
        origin_ = RecoveredUnsavedImage{QString::fromStdString(offer->header.name)};
    } else {
        origin_ = offer->header.original;
        add_recent_file(offer->header.original);
    }
    window_.show_opened();
    keeper.take_over(*offer);
    return true;
}

// Before the first open nothing can be saved, so nothing is asked.
bool FileCommands::may_close() {
    return !image_open() || !state_.unsaved_changes ||
           settle_unsaved_changes(dialogs_.ask_save_before_closing(window_.owner));
}

bool FileCommands::may_replace_image() {
    return !image_open() || !state_.unsaved_changes ||
           settle_unsaved_changes(dialogs_.ask_save_before_opening(window_.owner));
}

// Save goes to the open file when there is one, as Save to does, and asks for a file otherwise.
bool FileCommands::settle_unsaved_changes(CloseAnswer answer) {
    switch (answer) {
    // The save's own result is the answer: if it fails or the file dialog is cancelled, the edits
    // are still unsaved and the close or open is called off.
    case CloseAnswer::save: return current_file() ? save_to_current_file_command() : save_as_command();
    case CloseAnswer::discard: return true;
    case CloseAnswer::cancel: return false;
    }
    return false;
}

void FileCommands::clear_recent_files() {
    recent_files_.clear();
    fill_recent_files_menu();
}

void FileCommands::add_recent_file(const std::filesystem::path& path) {
    recent_files_.add(path);
    fill_recent_files_menu();
}

void FileCommands::fill_recent_files_menu() {
    // The whole menu is rebuilt on each change, because adding or removing an entry shifts the
    // numbers of the others.
    open_recent_.clear();
    const std::vector<std::filesystem::path> paths = recent_files_.paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Each action captures its own copy of the path, since the vector is gone by the time an
        // entry is chosen.
        const std::filesystem::path path = paths[i];
        open_recent_.addAction(recent_file_text(static_cast<int>(i), path), window_.owner,
                               [this, path] { open_recent_file(path); });
    }
    open_recent_.addSeparator();
    QAction* clear = open_recent_.addAction("Clear Menu", window_.owner, [this] { clear_recent_files(); });
    clear->setData(static_cast<int>(CommandId::clear_recent_files));
    clear->setEnabled(!paths.empty());
}

}  // namespace tessaloon::shell
