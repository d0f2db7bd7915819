#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "shell/dialogs.hpp"

namespace tessaloon::testing {

// Dialogs that answer from a script and remember what the editor showed. A dialog the script
// has no answer for is cancelled, and a question with none is answered Cancel.
class ScriptedDialogs final : public shell::Dialogs {
public:
    std::deque<std::filesystem::path> files_to_open;
    std::deque<std::filesystem::path> files_to_save;
    std::deque<shell::CloseAnswer> close_answers;
    std::deque<shell::CloseAnswer> open_answers;
    std::deque<std::filesystem::path> originals;
    std::deque<std::filesystem::path> patches_to_open;
    std::deque<std::filesystem::path> patches_to_save;
    std::deque<shell::ExchangeFileChoice> exchange_files;
    std::deque<std::filesystem::path> art_folders;
    // Answers to ask(), by position among the question's answers; nothing cancels.
    std::deque<std::optional<int>> answers;
    // Positions chosen in item lists; nothing cancels.
    std::deque<std::optional<int>> item_choices;
    // Changes made in the Preferences dialog before it is accepted; with none it is cancelled.
    std::deque<std::function<void(shell::PreferenceValues&)>> preference_edits;

    std::vector<shell::Message> messages;
    int open_dialogs = 0;
    int save_dialogs = 0;
    int close_questions = 0;
    int open_questions = 0;
    // What the last save dialog was offered to start from.
    std::optional<std::filesystem::path> suggested_save_file;
    int original_dialogs = 0;
    // Where each original image dialog started.
    std::vector<std::optional<std::filesystem::path>> original_dialog_starts;
    std::vector<shell::ExchangeDialog> exchange_dialogs;
    std::vector<shell::Question> questions;
    std::vector<shell::ItemChoice> item_lists;
    // What each Preferences dialog showed when it opened.
    std::vector<shell::PreferenceValues> preferences_shown;

    std::optional<std::filesystem::path> choose_file_to_open(QWidget* owner) override;
    std::optional<std::filesystem::path> choose_file_to_save(
        QWidget* owner, const std::optional<std::filesystem::path>& suggested) override;
    std::optional<std::filesystem::path> choose_original_image(
        QWidget* owner, const std::optional<std::filesystem::path>& remembered) override;
    std::optional<std::filesystem::path> choose_patch_to_open(QWidget* owner) override;
    std::optional<std::filesystem::path> choose_patch_to_save(QWidget* owner) override;
    std::optional<shell::ExchangeFileChoice> choose_exchange_file(QWidget* owner,
                                                                  const shell::ExchangeDialog& dialog) override;
    std::optional<std::filesystem::path> choose_art_folder(QWidget* owner) override;
    void show_message(QWidget* owner, const shell::Message& message) override;
    shell::CloseAnswer ask_save_before_closing(QWidget* owner) override;
    shell::CloseAnswer ask_save_before_opening(QWidget* owner) override;
    std::optional<int> ask(QWidget* owner, const shell::Question& question) override;
    std::optional<int> choose_item(QWidget* owner, const shell::ItemChoice& choice) override;
    std::optional<shell::PreferenceValues> edit_preferences(QWidget* owner, const shell::PreferenceValues& current,
                                                            const shell::EmulatorTest& test_emulator) override;
};

}  // namespace tessaloon::testing
