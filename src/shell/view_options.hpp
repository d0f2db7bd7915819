#pragma once

#include <QMainWindow>
#include <QSize>

#include "shell/command_ids.hpp"
#include "shell/editor_views.hpp"
#include "shell/selection_lists.hpp"
#include "shell/settings.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// What the View menu sets: the zoom factor and the marks and grid over the pictures. Each is
// read from the settings at start-up, applied to the client area, its views and lists, shown in
// the menu, and written back to the settings when the user changes it.
class ViewOptions {
public:
    ViewOptions(Settings& settings, QMainWindow& window, QWidget& client_area, EditorViews& views,
                SelectionLists& lists);

    // Runs one of the View menu's commands; any other command is not the View menu's.
    void run(CommandId id);

    views::ZoomFactor zoom() const { return zoom_; }
    // The client area's size at the current factor when the window is not maximised.
    QSize client_size() const;

private:
    void set_zoom(views::ZoomFactor zoom);
    void set_marks(EditorViews::Marks marks);
    // A window of its normal size grows or shrinks with the client area.
    void fit_window();

    Settings& settings_;
    QMainWindow& window_;
    QWidget& client_area_;
    EditorViews& views_;
    SelectionLists& lists_;
    views::ZoomFactor zoom_ = views::kActualSize;
};

}  // namespace tessaloon::shell
