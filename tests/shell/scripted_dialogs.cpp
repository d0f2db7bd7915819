/*
 * Plays the user's part in the editor's dialogs during a test. A call first records what the
 * editor asked for, where the test may want to check it, and then takes the next answer from the
 * queue for that kind of dialog. A test therefore fills the queues before it runs a command and
 * reads the records afterwards. Nothing here waits or shows a window, and an empty queue turns
 * into a cancelled dialog.
 */
#include "scripted_dialogs.hpp"

namespace tessaloon::testing {

namespace {

// An empty queue gives nullopt. For a queue of optionals the result is an optional inside an
// optional, which is why ask() and choose_item() flatten it with value_or(std::nullopt).
template <typename T>
std::optional<T> take_front(std::deque<T>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    // Copied first, because pop_front() destroys the element the reference names.
    T front = queue.front();
    queue.pop_front();
    return front;
}

}  // namespace

std::optional<std::filesystem::path> ScriptedDialogs::choose_file_to_open(QWidget*) {
    ++open_dialogs;
    return take_front(files_to_open);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_file_to_save(
    QWidget*, const std::optional<std::filesystem::path>& suggested) {
    ++save_dialogs;
    suggested_save_file = suggested;
    return take_front(files_to_save);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_original_image(
    QWidget*, const std::optional<std::filesystem::path>& remembered) {
    ++original_dialogs;
    original_dialog_starts.push_back(remembered);
    return take_front(originals);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_patch_to_open(QWidget*) {
    return take_front(patches_to_open);
}

std::optional<std::filesystem::path> ScriptedDialogs::choose_art_folder(QWidget*) { return take_front(art_folders); }

std::optional<std::filesystem::path> ScriptedDialogs::choose_patch_to_save(QWidget*) {
    return take_front(patches_to_save);
}

std::optional<shell::ExchangeFileChoice> ScriptedDialogs::choose_exchange_file(QWidget*,
                                                                               const shell::ExchangeDialog& dialog) {
    exchange_dialogs.push_back(dialog);
    return take_front(exchange_files);
}

void ScriptedDialogs::show_message(QWidget*, const shell::Message& message) { messages.push_back(message); }

shell::CloseAnswer ScriptedDialogs::ask_save_before_closing(QWidget*) {
    ++close_questions;
    return take_front(close_answers).value_or(shell::CloseAnswer::cancel);
}

shell::CloseAnswer ScriptedDialogs::ask_save_before_opening(QWidget*) {
    ++open_questions;
    return take_front(open_answers).value_or(shell::CloseAnswer::cancel);
}

std::optional<int> ScriptedDialogs::ask(QWidget*, const shell::Question& question) {
    questions.push_back(question);
    // An empty queue and a queued nullopt both come out as Cancel.
    return take_front(answers).value_or(std::nullopt);
}

std::optional<int> ScriptedDialogs::choose_item(QWidget*, const shell::ItemChoice& choice) {
    item_lists.push_back(choice);
    return take_front(item_choices).value_or(std::nullopt);
}

std::optional<shell::PreferenceValues> ScriptedDialogs::edit_preferences(QWidget*,
                                                                         const shell::PreferenceValues& current,
                                                                         const shell::EmulatorTest&) {
    preferences_shown.push_back(current);
    const auto edit = take_front(preference_edits);
    if (!edit) return std::nullopt;
    // The edit works on a copy of the values shown, so fields it leaves alone come back as they
    // were.
    shell::PreferenceValues changed = current;
    (*edit)(changed);
    return changed;
}

}  // namespace tessaloon::testing
