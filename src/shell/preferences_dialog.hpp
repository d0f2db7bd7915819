#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "io/backups.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tessaloon::shell {

// Every setting of the editor as Edit → "Preferences…" shows it.
struct PreferenceValues {
    int zoom = 1;
    bool show_selection = true;
    bool show_grid = false;
    bool show_unused = false;
    bool paint_in_arrange = false;
    bool smallest_streams = false;
    int backups = io::kDefaultBackupCount;
    QString backup_folder;  // empty: beside the image
    QString patch_original;
    QString exchange_folder;  // where File → Export and Import start
    QString emulator;
    // What is remembered: shown as counts, given up when the box is ticked.
    int recent_files = 0;
    int places = 0;
    int linked_images = 0;  // images with an art folder linked
    bool clear_recent_files = false;
    bool forget_places = false;
    bool unlink_art_folders = false;
};

// The names of the dialog's fields, so that tests and the screen find them.
inline constexpr const char* kPreferencesTitle = "Preferences";
inline constexpr const char* kZoomField = "zoom";
inline constexpr const char* kShowSelectionField = "show_selection";
inline constexpr const char* kShowGridField = "show_grid";
inline constexpr const char* kShowUnusedField = "show_unused";
inline constexpr const char* kPaintInArrangeField = "paint_in_arrange";
inline constexpr const char* kExchangeFolderField = "exchange_folder";
inline constexpr const char* kSmallestStreamsField = "smallest_streams";
inline constexpr const char* kBackupsField = "backups";
inline constexpr const char* kBackupFolderField = "backup_folder";
inline constexpr const char* kPatchOriginalField = "patch_original";
inline constexpr const char* kEmulatorField = "emulator";
inline constexpr const char* kFindInstalledButton = "find_installed";
inline constexpr const char* kTestEmulatorButton = "test_emulator";
inline constexpr const char* kEmulatorNote = "emulator_note";
inline constexpr const char* kClearRecentField = "clear_recent_files";
inline constexpr const char* kForgetPlacesField = "forget_places";
inline constexpr const char* kUnlinkArtFoldersField = "unlink_art_folders";

// The dialog's page per subject: View, Saving, Files (patches and exchange), Emulator, Remembered. The emulator's
// "Find Installed" fills in the first emulator found; "Test" hands the command as it stands to
// `test_emulator`, whose answer the page shows.
class PreferencesDialog : public QDialog {
public:
    PreferencesDialog(QWidget* owner, const PreferenceValues& values,
                      std::function<QString(const QString&)> test_emulator);

    PreferenceValues values() const;

private:
    QWidget* view_page(const PreferenceValues& values);
    QWidget* saving_page(const PreferenceValues& values);
    QWidget* patch_page(const PreferenceValues& values);
    QWidget* emulator_page(const PreferenceValues& values);
    QWidget* remembered_page(const PreferenceValues& values);
    void find_installed();

    std::function<QString(const QString&)> test_emulator_;
    PreferenceValues shown_;
    QSpinBox* zoom_ = nullptr;
    QCheckBox* show_selection_ = nullptr;
    QCheckBox* show_grid_ = nullptr;
    QCheckBox* show_unused_ = nullptr;
    QCheckBox* paint_in_arrange_ = nullptr;
    QLineEdit* exchange_folder_ = nullptr;
    QCheckBox* smallest_streams_ = nullptr;
    QSpinBox* backups_ = nullptr;
    QLineEdit* backup_folder_ = nullptr;
    QLineEdit* patch_original_ = nullptr;
    QLineEdit* emulator_ = nullptr;
    QLabel* emulator_note_ = nullptr;
    QCheckBox* clear_recent_ = nullptr;
    QCheckBox* forget_places_ = nullptr;
    QCheckBox* unlink_art_folders_ = nullptr;
};

}  // namespace tessaloon::shell
