#pragma once

#include <QString>

#include "shell/dialogs.hpp"
#include "shell/document_title.hpp"
#include "shell/emulator_launcher.hpp"
#include "shell/recovery_keeper.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

class QWidget;

namespace tessaloon::shell {

// Run → "Run in Emulator": the image as it would be saved now, in the configured emulator, and
// the Preferences dialog's Test button, which runs a command the same way. The file the
// emulator gets is named after the image, so that it stays the same from run to run.
class RunInEmulator {
public:
    RunInEmulator(workspace::EditorState& state, Dialogs& dialogs, const Settings& settings, RecoveryKeeper& recovery,
                  QWidget* owner);

    // The unsaved changes go to the recovery file first, as before anything that hands the
    // image on.
    void run_command(const ImageOrigin& origin);
    // What became of the run, for the Test button: started, refused (after a box that says
    // why) or declined by the user.
    QString run(const QString& command, const ImageOrigin& origin);

    EmulatorLauncher& launcher() { return launcher_; }

private:
    workspace::EditorState& state_;
    Dialogs& dialogs_;
    const Settings& settings_;
    RecoveryKeeper& recovery_;
    QWidget* owner_;
    EmulatorLauncher launcher_;
};

}  // namespace tessaloon::shell
