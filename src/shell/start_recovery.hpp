#pragma once

#include <optional>

#include <QWidget>

#include "shell/dialogs.hpp"
#include "shell/recovery_keeper.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// At start: offers the unsaved changes that editors which quit unexpectedly left, newest
// first, one at a time until one is recovered into the state. Recover restores them, or says
// why it cannot and goes on to the next; Discard removes the file; Not Now keeps it for the
// next start. The offer recovered, if any.
std::optional<RecoveryOffer> recover_at_start(const RecoveryKeeper& keeper, workspace::EditorState& state,
                                              Dialogs& dialogs, QWidget* owner);

}  // namespace tessaloon::shell
