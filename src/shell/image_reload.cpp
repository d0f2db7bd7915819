/*
 * Decides what to do when the open image's file has changed on disk: reload at once, ask, or put
 * the question off through waiting_ until the window is activated, when changed runs again from
 * the start.
 */
#include "shell/image_reload.hpp"

#include "workspace/open_rom_image.hpp"

namespace tessaloon::shell {

namespace {

QString name_of(const std::filesystem::path& file) { return QString::fromStdString(file.filename().string()); }

}  // namespace

void ImageReload::changed(const std::filesystem::path& file) {
    // Cleared first, so that one postponed change is asked about once and Keep Mine is not
    // followed by the same question at the next activation.
    waiting_ = false;
    if (!state_.unsaved_changes) {
        reload(file);
        return;
    }
    if (!window_.owner->isActiveWindow()) {
        waiting_ = true;
        return;
    }
    const Question question{
        {},
        name_of(file) + " has been changed by another program. Reload it and discard your unsaved changes?",
        {"Reload"},
        "Keep Mine",
        true};
    if (dialogs_.ask(window_.owner, question)) reload(file);
}

void ImageReload::window_activated(const std::optional<std::filesystem::path>& file) {
    // The file is the one open now; with none, the postponed change stays waiting.
    if (waiting_ && file) changed(*file);
}

void ImageReload::reload(const std::filesystem::path& file) {
    const workspace::OpenResult result = workspace::open_rom_image(state_, file);
    if (result.outcome != workspace::OpenOutcome::loaded) {
        window_.report(name_of(file) + " changed on disk and could not be read again: " +
                       QString::fromStdString(workspace::open_failure_message(result)));
        return;
    }
    window_.show_reloaded();
    window_.report("Reloaded " + name_of(file) + ": another program changed it.");
}

}  // namespace tessaloon::shell
