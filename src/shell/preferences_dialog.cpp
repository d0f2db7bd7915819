/*
 * Builds the tabbed preferences form and reads it back. The constructor fills a page per subject
 * and keeps pointers to the fields, which values() later reads over a copy of what was shown. No
 * setting is stored here: the caller takes values() once the dialog is accepted. The emulator
 * page's two buttons work while the dialog is open and report through one note label.
 */
#include "shell/preferences_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/emulator_launcher.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

namespace {

// The spin box holds its value within this limit, so a stored count of 150 shows as 100, and OK
// then hands back 100.
constexpr int kMostBackupsOffered = 100;

// Hands back the pointer with its own type, so that a widget can be created, named and assigned in
// one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The box is made without a parent; adding it to a page's form layout gives it one, and with it an
// owner.
QCheckBox* check_box(const QString& text, bool checked, const char* name) {
    auto* box = named(new QCheckBox(text), name);
    box->setChecked(checked);
    return box;
}

QLineEdit* line_edit(const QString& text, const QString& placeholder, const char* name) {
    auto* edit = named(new QLineEdit(text), name);
    // A placeholder shows only while the field is empty and is not part of text(), so the hint is
    // never read back as a value.
    edit->setPlaceholderText(placeholder);
    edit->setMinimumWidth(360);
    return edit;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* owner, const PreferenceValues& values,
                                     std::function<QString(const QString&)> test_emulator)
    : QDialog(owner), test_emulator_(std::move(test_emulator)), shown_(values) {
    setWindowTitle(kPreferencesTitle);
    auto* pages = new QTabWidget;
    pages->addTab(view_page(values), "View");
    pages->addTab(saving_page(values), "Saving");
    pages->addTab(patch_page(values), "Files");
    pages->addTab(emulator_page(values), "Emulator");
    pages->addTab(remembered_page(values), "Remembered");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Installing the layout on the dialog makes the dialog the parent of the tabs and buttons
    // added below, which then die with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

QWidget* PreferencesDialog::view_page(const PreferenceValues& values) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    zoom_ = named(new QSpinBox, kZoomField);
    // setValue pulls a zoom outside this range to the nearer end, so the range has to be set
    // first.
    zoom_->setRange(views::kActualSize.value, views::kLargestZoom.value);
    zoom_->setSuffix(" \u00d7");
    zoom_->setValue(values.zoom);
    form->addRow("Zoom:", zoom_);
    show_selection_ =
        check_box("Show the current tile, colour and arrangement", values.show_selection, kShowSelectionField);
    form->addRow(show_selection_);
    show_grid_ = check_box("Show the tile and pixel grid", values.show_grid, kShowGridField);
    form->addRow(show_grid_);
    show_unused_ = check_box("Hatch the tiles no arrangement uses", values.show_unused, kShowUnusedField);
    form->addRow(show_unused_);
    paint_in_arrange_ = check_box("Paint in Arrange", values.paint_in_arrange, kPaintInArrangeField);
    form->addRow(paint_in_arrange_);
    return page;
}

QWidget* PreferencesDialog::saving_page(const PreferenceValues& values) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    smallest_streams_ =
        check_box("Compress the streams to their smallest", values.smallest_streams, kSmallestStreamsField);
    form->addRow(smallest_streams_);
    backups_ = named(new QSpinBox, kBackupsField);
    // Set before the value, because a new spin box allows 0 to 99 and would cut a stored 100 to
    // 99.
    backups_->setRange(0, kMostBackupsOffered);
    // The special text replaces the number at the range's minimum: 0 reads "None", while value()
    // still returns 0.
    backups_->setSpecialValueText("None");
    backups_->setValue(values.backups);
    form->addRow("Backups kept of a replaced image:", backups_);
    backup_folder_ = line_edit(values.backup_folder, "Beside the image", kBackupFolderField);
    form->addRow("Backup folder:", backup_folder_);
    return page;
}

QWidget* PreferencesDialog::patch_page(const PreferenceValues& values) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    patch_original_ = line_edit(values.patch_original, "Asked for at the first patch", kPatchOriginalField);
    form->addRow("Original image of patches:", patch_original_);
    exchange_folder_ = line_edit(values.exchange_folder, "Where the last export went", kExchangeFolderField);
    form->addRow("Export and import folder:", exchange_folder_);
    return page;
}

QWidget* PreferencesDialog::emulator_page(const PreferenceValues& values) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    emulator_ = line_edit(values.emulator, "mednafen %f", kEmulatorField);
    form->addRow("Program and arguments:", emulator_);
    form->addRow(new QLabel("%f stands for the image; words are split as a shell splits them."));
    auto* buttons = new QHBoxLayout;
    auto* find = named(new QPushButton("Find Installed"), kFindInstalledButton);
    auto* test = named(new QPushButton("Test"), kTestEmulatorButton);
    buttons->addWidget(find);
    buttons->addWidget(test);
    buttons->addStretch();
    form->addRow(buttons);
    emulator_note_ = named(new QLabel, kEmulatorNote);
    emulator_note_->setWordWrap(true);
    form->addRow(emulator_note_);
    connect(find, &QPushButton::clicked, this, [this] { find_installed(); });
    // Takes the text as it stands, so a command can be tried before OK stores it. The note changes
    // only when test_emulator_ returns, and that callback must be set, since it is called
    // unchecked.
    connect(test, &QPushButton::clicked, this, [this] { emulator_note_->setText(test_emulator_(emulator_->text())); });
    return page;
}

QWidget* PreferencesDialog::remembered_page(const PreferenceValues& values) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    clear_recent_ = check_box(QString("Clear the %1 recent files").arg(values.recent_files), false, kClearRecentField);
    // With nothing remembered the box is greyed and, having started unticked, stays so; values()
    // then asks for no clearing. The other two boxes on this page follow the same rule.
    clear_recent_->setEnabled(values.recent_files > 0);
    form->addRow(clear_recent_);
    forget_places_ =
        check_box(QString("Forget where I left off in %1 images").arg(values.places), false, kForgetPlacesField);
    forget_places_->setEnabled(values.places > 0);
    form->addRow(forget_places_);
    unlink_art_folders_ = check_box(QString("Unlink the art folders of %1 images").arg(values.linked_images), false,
                                    kUnlinkArtFoldersField);
    unlink_art_folders_->setEnabled(values.linked_images > 0);
    form->addRow(unlink_art_folders_);
    return page;
}

void PreferencesDialog::find_installed() {
    if (const std::optional<QString> found = find_installed_emulator()) {
        // Replaces whatever was typed in the field, but like any other edit it is stored only if
        // the user chooses OK.
        emulator_->setText(*found);
        // Takes the text before the first space, so "mednafen %f" is reported as "Found mednafen."
        emulator_note_->setText("Found " + found->section(' ', 0, 0) + ".");
    } else {
        emulator_note_->setText("None of mednafen, higan or retroarch with a SNES core is on PATH.");
    }
}

PreferenceValues PreferencesDialog::values() const {
    // Starting from the shown values carries over what has no field to read, namely the three
    // remembered counts.
    PreferenceValues values = shown_;
    values.zoom = zoom_->value();
    values.show_selection = show_selection_->isChecked();
    values.show_grid = show_grid_->isChecked();
    values.show_unused = show_unused_->isChecked();
    values.paint_in_arrange = paint_in_arrange_->isChecked();
    // Outer spaces are dropped from every text field, so " /a/b " reads as "/a/b" and a field of
    // spaces alone counts as empty.
    values.exchange_folder = exchange_folder_->text().trimmed();
    values.smallest_streams = smallest_streams_->isChecked();
    values.backups = backups_->value();
    values.backup_folder = backup_folder_->text().trimmed();
    values.patch_original = patch_original_->text().trimmed();
    values.emulator = emulator_->text().trimmed();
    // These three are requests and not settings: their boxes open unticked whatever the incoming
    // values say, so a tick was made in this dialog.
    values.clear_recent_files = clear_recent_->isChecked();
    values.forget_places = forget_places_->isChecked();
    values.unlink_art_folders = unlink_art_folders_->isChecked();
    return values;
}

}  // namespace tessaloon::shell
