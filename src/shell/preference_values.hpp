#pragma once

#include "shell/preferences_dialog.hpp"
#include "shell/settings.hpp"

namespace tessaloon::shell {

// The Preferences dialog's values as the settings file holds them. What the window shows as it
// runs (zoom, marks) and what it remembers (recent files, places) the window fills in itself.
PreferenceValues stored_preferences(const Settings& settings);

// Stores what the dialog changed among the values stored_preferences reads; a path left as it
// was shown is not written again, so that a setting never made stays unmade.
void store_preferences(Settings& settings, const PreferenceValues& chosen, const PreferenceValues& shown);

}  // namespace tessaloon::shell
