#pragma once

#include <functional>
#include <memory>

#include <QPoint>
#include <QWidget>

#include "scripted_dialogs.hpp"
#include "shell/main_window.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::testing {

// A shown editor window over a fresh editor state, with scripted dialogs and a settings file of
// its own in the temporary folder. `before_window` runs once that file is in place and before
// the window reads it, to store what the editor should find there at start-up.
class EditorWindow {
public:
    explicit EditorWindow(const std::function<void()>& before_window = {});

    // Writes a synthetic image into the temporary folder and opens it through the Open command.
    SyntheticRom open_synthetic_image(const SyntheticRomOptions& options = {});

    // Turns the selection marks (on by default) and the grid off, so the pictures show exactly
    // the renders.
    void hide_marks();

    // Changes one pixel of the current tile through the core, as a stroke would, and refreshes
    // the window: the image then has unsaved changes.
    void paint_a_pixel();

    shell::ViewFrame& frame(const char* class_name) const;
    // The view's client widget: the picture, the colour editor or the property grid.
    QWidget& view(const char* class_name) const;

    workspace::EditorState& state() { return *state_; }
    shell::MainWindow& window() { return *window_; }

    TemporaryDirectory folder;
    // What the editor's settings file holds, as $XDG_CONFIG_HOME/tessaloon/tile-editor.ini.
    std::filesystem::path settings_file() const;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<workspace::EditorState> state_;
    std::unique_ptr<shell::MainWindow> window_;
};

// Pointer input as the toolkit delivers it: the widget that took the press keeps getting the
// moves, with positions relative to itself, wherever the pointer goes.
void press(QWidget& view, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void release(QWidget& view, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// A move that `grabber` receives while the pointer is over `at` in `over`.
void move_over(QWidget& grabber, QWidget& over, QPoint at);

// The widget as the screen shows it, as 0x00RRGGBB words row by row. The widget paints itself
// for this at once, so no wait for a repaint is needed.
std::vector<std::uint32_t> shown_pixels(QWidget& widget);

}  // namespace tessaloon::testing
