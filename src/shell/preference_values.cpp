/*
 * Gathers the stored preferences into one value and writes a dialog's answer back, with an absent
 * path shown as empty text. The two directions differ: paint_in_arrange is read here but not
 * written, because run_preferences hands it to a callback.
 */
#include "shell/preference_values.hpp"

namespace tessaloon::shell {

namespace {

QString text_of(const std::optional<std::filesystem::path>& path) {
    return path ? QString::fromStdString(path->string()) : QString();
}

}  // namespace

PreferenceValues stored_preferences(const Settings& settings) {
    // Fields not assigned below keep the struct's defaults, such as zoom 1, until run_preferences
    // fills them from the window.
    PreferenceValues values;
    values.paint_in_arrange = settings.paint_in_arrange();
    values.smallest_streams = settings.smallest_streams();
    values.backups = settings.backup_count();
    values.backup_folder = text_of(settings.backup_folder());
    values.patch_original = text_of(settings.patch_original());
    values.exchange_folder = text_of(settings.exchange_folder());
    values.emulator = settings.emulator();
    return values;
}

void store_preferences(Settings& settings, const PreferenceValues& chosen, const PreferenceValues& shown) {
    settings.set_smallest_streams(chosen.smallest_streams);
    settings.set_backup_count(chosen.backups);
    // Written without a comparison, unlike the two paths below, so an emptied field reaches the
    // settings as empty text.
    settings.set_backup_folder(chosen.backup_folder.toStdString());
    if (chosen.patch_original != shown.patch_original) settings.set_patch_original(chosen.patch_original.toStdString());
    if (chosen.exchange_folder != shown.exchange_folder) {
        settings.set_exchange_folder(chosen.exchange_folder.toStdString());
    }
    settings.set_emulator(chosen.emulator);
}

}  // namespace tessaloon::shell
