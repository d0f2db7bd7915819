/*
 * Shows file choosers, message boxes and questions as modal Qt dialogs and turns each outcome into
 * a plain value. A call blocks until the user has answered, and a cancelled choice comes back as
 * nullopt or CloseAnswer::cancel. The image and patch choosers set their mode and any filter
 * handler, then leave filters, suffix and running to run_file_dialog; the exchange and folder
 * choosers run their dialogs themselves.
 */
#include "shell/dialogs.hpp"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "shell/window_texts.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kRomImageSuffix = "smc";
// Qt splits this string at ";;" and starts with the first filter, so the ROM images are shown
// first, which matches the default suffix "smc".
const QString kRomImageFilters = QString(kRomImageFilter) + ";;" + kAllFilesFilter;

constexpr const char* kPatchesToOpenFilters = "Patches (*.bps *.ips);;All Files (*)";
constexpr const char* kBpsPatchFilter = "BPS patches (*.bps)";
constexpr const char* kIpsPatchFilter = "IPS patches (*.ips)";

// Callers connect their filter handlers before this call, because exec does not return until the
// dialog is closed. The suffix given here must suit the first filter; the handlers replace it only
// when the user picks another.
std::optional<std::filesystem::path> run_file_dialog(QFileDialog& dialog, const QString& filters = kRomImageFilters,
                                                     const QString& suffix = kRomImageSuffix) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filters);
    dialog.setDefaultSuffix(suffix);
    // Both a cancelled dialog and an empty selection count as no choice, so constFirst below has
    // an entry to read.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

QString caption_or_default(const QString& caption) { return caption.isEmpty() ? QString(kMainWindowTitle) : caption; }

}  // namespace

std::optional<std::filesystem::path> QtDialogs::choose_file_to_open(QWidget* owner) {
    QFileDialog dialog(owner, kOpenDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A typed name gains ".smc" only while the ROM images are shown: under "All Files" a dump
    // named without a suffix opens as it is named.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kRomImageFilter ? kRomImageSuffix : "");
    });
    return run_file_dialog(dialog);
}

std::optional<std::filesystem::path> QtDialogs::choose_art_folder(QWidget* owner) {
    QFileDialog dialog(owner, kArtFolderDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Qt heeds ShowDirsOnly only in Directory mode, so it depends on the file mode set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

std::optional<std::filesystem::path> QtDialogs::choose_file_to_save(
    QWidget* owner, const std::optional<std::filesystem::path>& suggested) {
    QFileDialog dialog(owner, kSaveDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suggestion is split in two: /maps/world.smc opens the dialog in /maps with world.smc
    // filled in as the name. Without one, Qt's own starting folder and an empty name remain.
    if (suggested) {
        dialog.setDirectory(QString::fromStdString(suggested->parent_path().string()));
        dialog.selectFile(QString::fromStdString(suggested->filename().string()));
    }
    return run_file_dialog(dialog);
}

std::optional<std::filesystem::path> QtDialogs::choose_original_image(
    QWidget* owner, const std::optional<std::filesystem::path>& remembered) {
    QFileDialog dialog(owner, kOriginalImageDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Given an absolute path, selectFile goes to the file's folder as well as selecting the name.
    if (remembered) dialog.selectFile(QString::fromStdString(remembered->string()));
    return run_file_dialog(dialog);
}

std::optional<std::filesystem::path> QtDialogs::choose_patch_to_open(QWidget* owner) {
    QFileDialog dialog(owner, kOpenPatchDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The suffix is empty because a patch may be .bps or .ips, so a typed name is left as it
    // stands.
    return run_file_dialog(dialog, kPatchesToOpenFilters, QString());
}

std::optional<std::filesystem::path> QtDialogs::choose_patch_to_save(QWidget* owner) {
    QFileDialog dialog(owner, kExportPatchDialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets the one of the format chosen below it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        // Whatever is not the IPS filter gets "bps", in line with the suffix the dialog starts
        // with.
        dialog.setDefaultSuffix(filter == kIpsPatchFilter ? "ips" : "bps");
    });
    return run_file_dialog(dialog, QString(kBpsPatchFilter) + ";;" + kIpsPatchFilter, "bps");
}

std::optional<ExchangeFileChoice> QtDialogs::choose_exchange_file(QWidget* owner, const ExchangeDialog& wanted) {
    QFileDialog dialog(owner, wanted.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(wanted.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(wanted.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(wanted.filters);
    if (wanted.folder) dialog.setDirectory(QString::fromStdString(wanted.folder->string()));
    if (!wanted.name.empty()) dialog.selectFile(QString::fromStdString(wanted.name));
    // The name filled in follows the format chosen below it: palette-06-1.gpl becomes .pal.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &wanted](const QString& filter) {
        // The filter's position also selects its suffix, so filters and suffixes must be listed in
        // the same order. The handler holds wanted by reference, which is sound because it runs
        // only while exec below is active.
        const qsizetype chosen = wanted.filters.indexOf(filter);
        // A file being opened keeps its name. A filter that is not in the list gives -1, and one
        // without a suffix of its own lies past the end; both leave the name alone.
        if (!wanted.saving || chosen < 0 || chosen >= wanted.suffixes.size() || dialog.selectedFiles().isEmpty())
            return;
        // Only the last part of the path is kept, so selecting the new name leaves the dialog in
        // its current folder.
        std::filesystem::path name =
            std::filesystem::path(dialog.selectedFiles().constFirst().toStdString()).filename();
        if (name.empty()) return;
        // replace_extension adds the dot itself, and an empty suffix removes the extension:
        // tiles.png becomes tiles.
        name.replace_extension(wanted.suffixes[chosen].toStdString());
        dialog.selectFile(QString::fromStdString(name.string()));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The choice carries the position of the chosen filter, which tells the caller the format. A
    // filter that is not found gives -1, which max turns into 0, the first format.
    return ExchangeFileChoice{
        std::filesystem::path(dialog.selectedFiles().constFirst().toStdString()),
        static_cast<int>(std::max<qsizetype>(0, wanted.filters.indexOf(dialog.selectedNameFilter())))};
}

void QtDialogs::show_message(QWidget* owner, const Message& message) {
    QMessageBox box(QMessageBox::NoIcon, caption_or_default(message.caption), message.text, QMessageBox::Ok, owner);
    box.exec();
}

CloseAnswer QtDialogs::ask_save_before_closing(QWidget* owner) { return ask_save_changes(owner, kCloseQuestion); }

CloseAnswer QtDialogs::ask_save_before_opening(QWidget* owner) { return ask_save_changes(owner, kOpenQuestion); }

std::optional<int> QtDialogs::ask(QWidget* owner, const Question& question) {
    QMessageBox box(QMessageBox::Question, caption_or_default(question.caption), question.text, QMessageBox::NoButton,
                    owner);
    QList<QAbstractButton*> answers;
    // The buttons are remembered in the order of question.answers, since Qt may arrange them
    // differently on screen. The result is a position in this list.
    for (const QString& answer : question.answers) answers << box.addButton(answer, QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.addButton(question.cancel, QMessageBox::RejectRole);
    // Pressing Escape or closing the box then counts as a click on the cancel button.
    box.setEscapeButton(cancel);
    // The default button is the one Enter presses: cancel when the question asks for that,
    // otherwise the first answer.
    if (question.cancel_is_default) {
        box.setDefaultButton(qobject_cast<QPushButton*>(cancel));
    } else if (!answers.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(answers.constFirst()));
    }
    box.exec();
    // The cancel button is not in answers, so it gives -1 and becomes nullopt. With the one answer
    // "Merge", a click on it gives 0.
    const qsizetype chosen = answers.indexOf(box.clickedButton());
    return chosen < 0 ? std::nullopt : std::optional<int>(static_cast<int>(chosen));
}

std::optional<int> QtDialogs::choose_item(QWidget* owner, const ItemChoice& choice) {
    bool chosen = false;
    // The last item is selected at first. The false makes the list read-only, so the user can pick
    // an item but not type one.
    const QString item =
        QInputDialog::getItem(owner, choice.title, choice.label, choice.items, choice.items.size() - 1, false, &chosen);
    if (!chosen) return std::nullopt;
    // The dialog returns text, so the position has to be looked up; items with equal text all give
    // the position of the first.
    const qsizetype position = choice.items.indexOf(item);
    return position < 0 ? std::nullopt : std::optional<int>(static_cast<int>(position));
}

std::optional<PreferenceValues> QtDialogs::edit_preferences(QWidget* owner, const PreferenceValues& current,
                                                            const EmulatorTest& test_emulator) {
    PreferencesDialog dialog(owner, current, test_emulator);
    // The edited values leave the dialog only when it is accepted, so after Cancel the caller gets
    // none of them.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.values();
}

CloseAnswer QtDialogs::ask_save_changes(QWidget* owner, const char* question) {
    QMessageBox box(QMessageBox::Question, kMainWindowTitle, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the box count as Cancel, and the default branch below treats any other
    // result the same way, so changes are given up only on an explicit Discard.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return CloseAnswer::save;
    case QMessageBox::Discard: return CloseAnswer::discard;
    default: return CloseAnswer::cancel;
    }
}

}  // namespace tessaloon::shell
