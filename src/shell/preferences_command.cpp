/*
 * Runs the preferences dialog and spreads its answer over the objects that keep each value. Stored
 * and live values go in as one copy, and a cancelled dialog returns before anything changes. The
 * same copy then tells store_preferences which paths the user altered, so it must stay as it was
 * shown.
 */
#include "shell/preferences_command.hpp"

#include <QAction>
#include <QMenuBar>

#include "shell/menu_bar.hpp"
#include "shell/preference_values.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

void run_preferences(Dialogs& dialogs, QWidget* owner, const PreferencesSubjects& subjects) {
    PreferenceValues current = stored_preferences(subjects.settings);
    current.zoom = subjects.view_options.zoom().value;
    current.show_selection = subjects.view_options.marks().selection;
    current.show_grid = subjects.view_options.marks().grid;
    current.show_unused = subjects.view_options.marks().unused;
    current.recent_files = subjects.files.recent_file_count();
    current.places = subjects.places.count();
    current.linked_images = subjects.art_link.linked_images();
    const std::optional<PreferenceValues> chosen = dialogs.edit_preferences(owner, current, subjects.test_emulator);
    if (!chosen) return;
    store_preferences(subjects.settings, *chosen, current);
    subjects.view_options.choose(
        views::clamped_zoom(chosen->zoom),
        {.selection = chosen->show_selection, .grid = chosen->show_grid, .unused = chosen->show_unused});
    subjects.set_paint_in_arrange(chosen->paint_in_arrange);
    // The setting itself is already stored by now; this brings the menu's tick in line. QAction
    // emits toggled only if the state really changes.
    menu_action(subjects.menu_bar, CommandId::smallest_streams).setChecked(chosen->smallest_streams);
    if (chosen->clear_recent_files) subjects.files.clear_recent_files();
    if (chosen->forget_places) subjects.places.forget_all();
    if (chosen->unlink_art_folders) {
        subjects.art_link.unlink_all();
        subjects.show_file_state();
    }
}

}  // namespace tessaloon::shell
