#pragma once

#include <QMainWindow>
#include <QSize>

#include "shell/command_ids.hpp"
#include "shell/editor_views.hpp"
#include "shell/selection_lists.hpp"
#include "shell/settings.hpp"
#include "shell/status_line.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// What the View menu sets: the zoom factor and the marks and grid over the pictures. Each is
// read from the settings at start-up, applied to the client area, its views, lists and status
// bar, shown in the menu, and written back to the settings when the user changes it. With no
// zoom in the settings the editor starts at the largest whose window fits the screen.
class ViewOptions {
public:
    ViewOptions(Settings& settings, QMainWindow& window, QWidget& client_area, EditorViews& views,
                SelectionLists& lists, StatusLine& status_line);

    // Runs one of the View menu's commands; any other command is not the View menu's.
    void run(CommandId id);

    views::ZoomFactor zoom() const { return zoom_; }
    EditorViews::Marks marks() const { return views_.marks(); }
    // What the Preferences dialog chose, applied and stored as the menu's commands would.
    void choose(views::ZoomFactor zoom, EditorViews::Marks marks);
    // The client area's size at the current factor when the window is not maximised.
    QSize client_size() const;

private:
    // The user's choice, which the settings keep.
    void choose_zoom(views::ZoomFactor zoom);
    void set_zoom(views::ZoomFactor zoom);
    void set_marks(EditorViews::Marks marks);
    // The window's size at the current zoom when it is not maximised: the client area, the
    // menu bar and the status bar.
    QSize window_size() const;
    // A window of its normal size grows or shrinks with the client area.
    void fit_window();

    Settings& settings_;
    QMainWindow& window_;
    QWidget& client_area_;
    EditorViews& views_;
    SelectionLists& lists_;
    StatusLine& status_line_;
    views::ZoomFactor zoom_ = views::kActualSize;
};

}  // namespace tessaloon::shell
