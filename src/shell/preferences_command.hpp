#pragma once

#include <functional>

#include "shell/art_folder_link.hpp"
#include "shell/dialogs.hpp"
#include "shell/file_commands.hpp"
#include "shell/image_places.hpp"
#include "shell/settings.hpp"
#include "shell/view_options.hpp"

class QMenuBar;
class QWidget;

namespace tessaloon::shell {

// What Edit → Preferences… shows beside the settings file, and changes once the user chooses
// OK: what the window shows as it runs and what it remembers.
struct PreferencesSubjects {
    Settings& settings;
    ViewOptions& view_options;
    FileCommands& files;
    ImagePlaces& places;
    ArtFolderLink& art_link;
    QMenuBar& menu_bar;
    // The dialog's Test button: runs the command as Run in Emulator would.
    EmulatorTest test_emulator;
    std::function<void(bool)> set_paint_in_arrange;
    // Unlinking every art folder may have ended the open image's link.
    std::function<void()> show_file_state;
};

// Edit → Preferences…: the dialog, and each change stored where it is kept.
void run_preferences(Dialogs& dialogs, QWidget* owner, const PreferencesSubjects& subjects);

}  // namespace tessaloon::shell
