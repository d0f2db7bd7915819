#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "shell/preferences_dialog.hpp"

class QWidget;

namespace tessaloon::shell {

// A message box's caption and text. An empty caption stands for the editor's default one.
struct Message {
    QString caption;
    QString text;
};

enum class CloseAnswer { save, discard, cancel };

// A question with the answers it offers, the first of them the default, and the button that
// answers none of them, which Escape presses too.
struct Question {
    QString caption;
    QString text;
    QStringList answers;
    QString cancel = "Cancel";
    // Enter presses the cancel button rather than the first answer.
    bool cancel_is_default = false;
};

// A list to choose one item from, such as the backups of an image.
struct ItemChoice {
    QString title;
    QString label;
    QStringList items;
};

// What the Emulator page's Test button does with the command as it stands: its answer is shown.
using EmulatorTest = std::function<QString(const QString& command)>;

// A file dialog of File → Export or File → Import: its title, the filters it offers ("GIMP
// Palette (*.gpl)") with each one's suffix ("gpl"), whether it chooses a file to write, and the
// folder it starts in with, for a file to write, the name filled in.
struct ExchangeDialog {
    QString title;
    QStringList filters;
    QStringList suffixes;
    bool saving = false;
    std::optional<std::filesystem::path> folder;
    std::string name;
};

// The file chosen and which of the dialog's filters was selected, counted from 0.
struct ExchangeFileChoice {
    std::filesystem::path path;
    int filter = 0;
};

// Every file dialog and message box the editor shows goes through here, so that tests can
// watch and answer them. The editor uses QtDialogs; tests may substitute their own.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The file the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> choose_file_to_open(QWidget* owner) = 0;
    // Starts in the folder of `suggested` with its name filled in, when there is one, and asks
    // before an existing file is replaced.
    virtual std::optional<std::filesystem::path> choose_file_to_save(
        QWidget* owner, const std::optional<std::filesystem::path>& suggested) = 0;
    // The unpatched image patches are made against or applied to; starts at `remembered`.
    virtual std::optional<std::filesystem::path> choose_original_image(
        QWidget* owner, const std::optional<std::filesystem::path>& remembered) = 0;
    // A BPS or IPS patch to apply, and the file an exported one goes to.
    virtual std::optional<std::filesystem::path> choose_patch_to_open(QWidget* owner) = 0;
    virtual std::optional<std::filesystem::path> choose_patch_to_save(QWidget* owner) = 0;
    virtual std::optional<ExchangeFileChoice> choose_exchange_file(QWidget* owner, const ExchangeDialog& dialog) = 0;
    // File → Link Art Folder…: the folder the image is exported to and watched in.
    virtual std::optional<std::filesystem::path> choose_art_folder(QWidget* owner) = 0;
    // A box with a single OK button; returns when the user has closed it.
    virtual void show_message(QWidget* owner, const Message& message) = 0;
    // "Save changes to the ROM image before closing?" with Save, Discard and Cancel.
    virtual CloseAnswer ask_save_before_closing(QWidget* owner) = 0;
    // The same question before another image replaces the open one.
    virtual CloseAnswer ask_save_before_opening(QWidget* owner) = 0;
    // The position of the answer chosen among question.answers, or nothing for the cancel
    // button and a box closed without an answer.
    virtual std::optional<int> ask(QWidget* owner, const Question& question) = 0;
    // The position of the item chosen, or nothing when the list was cancelled.
    virtual std::optional<int> choose_item(QWidget* owner, const ItemChoice& choice) = 0;
    // Edit → Preferences…: the values the user accepted, or nothing when the dialog was cancelled.
    virtual std::optional<PreferenceValues> edit_preferences(QWidget* owner, const PreferenceValues& current,
                                                             const EmulatorTest& test_emulator) = 0;
};

// The real dialogs: Qt's own file dialog (not the desktop's, so that it behaves the same on
// every display) and message boxes.
class QtDialogs final : public Dialogs {
public:
    std::optional<std::filesystem::path> choose_file_to_open(QWidget* owner) override;
    std::optional<std::filesystem::path> choose_file_to_save(
        QWidget* owner, const std::optional<std::filesystem::path>& suggested) override;
    std::optional<std::filesystem::path> choose_original_image(
        QWidget* owner, const std::optional<std::filesystem::path>& remembered) override;
    std::optional<std::filesystem::path> choose_patch_to_open(QWidget* owner) override;
    std::optional<std::filesystem::path> choose_patch_to_save(QWidget* owner) override;
    std::optional<ExchangeFileChoice> choose_exchange_file(QWidget* owner, const ExchangeDialog& dialog) override;
    std::optional<std::filesystem::path> choose_art_folder(QWidget* owner) override;
    void show_message(QWidget* owner, const Message& message) override;
    CloseAnswer ask_save_before_closing(QWidget* owner) override;
    CloseAnswer ask_save_before_opening(QWidget* owner) override;
    std::optional<int> ask(QWidget* owner, const Question& question) override;
    std::optional<int> choose_item(QWidget* owner, const ItemChoice& choice) override;
    std::optional<PreferenceValues> edit_preferences(QWidget* owner, const PreferenceValues& current,
                                                     const EmulatorTest& test_emulator) override;

private:
    static CloseAnswer ask_save_changes(QWidget* owner, const char* question);
};

// The names the dialogs are given, so that they can be found on the screen.
inline constexpr const char* kOpenDialogTitle = "Open";
inline constexpr const char* kSaveDialogTitle = "Save As";
inline constexpr const char* kOriginalImageDialogTitle = "Choose the Original Image";
inline constexpr const char* kOpenPatchDialogTitle = "Open Patch";
inline constexpr const char* kExportPatchDialogTitle = "Export Patch";
inline constexpr const char* kArtFolderDialogTitle = "Link Art Folder";
inline constexpr const char* kCloseQuestion = "Save changes to the ROM image before closing?";
inline constexpr const char* kOpenQuestion = "Save changes to the ROM image before opening another?";

// The file dialogs' filters, the first one chosen at the start. "All Files" has no dot in its
// pattern, so that names without a suffix match too.
inline constexpr const char* kRomImageFilter = "SNES ROM images (*.smc *.sfc)";
inline constexpr const char* kAllFilesFilter = "All Files (*)";

}  // namespace tessaloon::shell
