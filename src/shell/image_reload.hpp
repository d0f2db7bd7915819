#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <QString>
#include <QWidget>

#include "shell/dialogs.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// What the window does once another program changed the open image's file: with nothing
// unsaved it reads the image again and says so in the status bar; with unsaved changes it asks
// whether to reload, discarding them, or keep them, but only while the window is active, and
// waits for that otherwise.
class ImageReload {
public:
    struct Window {
        QWidget* owner = nullptr;
        // The image was read again: the window shows it as it shows an opened one.
        std::function<void()> show_reloaded;
        std::function<void(const QString&)> report;
    };

    ImageReload(workspace::EditorState& state, Dialogs& dialogs, Window window)
        : state_(state), dialogs_(dialogs), window_(std::move(window)) {}

    void changed(const std::filesystem::path& file);
    // The window became active: a change that waited for it is dealt with now.
    void window_activated(const std::optional<std::filesystem::path>& file);

private:
    void reload(const std::filesystem::path& file);

    workspace::EditorState& state_;
    Dialogs& dialogs_;
    Window window_;
    bool waiting_ = false;
};

}  // namespace tessaloon::shell
