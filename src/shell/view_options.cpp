#include "shell/view_options.hpp"

#include <optional>

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "shell/frame_metrics.hpp"
#include "shell/menu_bar.hpp"

namespace tessaloon::shell {

namespace {

// The screen's room for the window, or none when there is no screen to ask.
std::optional<QSize> available_size(const QWidget& window) {
    if (const QScreen* screen = window.screen()) return screen->availableGeometry().size();
    return std::nullopt;
}

bool fits(QSize size, QSize room) { return size.width() <= room.width() && size.height() <= room.height(); }

// A window Qt believes maximised may not be: without a window manager nobody maximises it,
// and it keeps whatever size it was given.
bool really_maximised(const QWidget& window) {
    const std::optional<QSize> room = available_size(window);
    const QSize frame = window.frameGeometry().size();
    return window.isMaximized() && room && frame.width() >= room->width() && frame.height() >= room->height();
}

}  // namespace

// Whatever the settings say, the first client area is laid out at zoom 1 and then magnified,
// so every place follows from the layout by one multiplication. The status bar grows with the
// zoom, so each factor is tried as it would be shown, the largest first.
ViewOptions::ViewOptions(Settings& settings, QMainWindow& window, QWidget& client_area, EditorViews& views,
                         SelectionLists& lists, StatusLine& status_line)
    : settings_(settings),
      window_(window),
      client_area_(client_area),
      views_(views),
      lists_(lists),
      status_line_(status_line) {
    set_marks(
        {.selection = settings_.show_selection(), .grid = settings_.show_grid(), .unused = settings_.show_unused()});
    if (const std::optional<views::ZoomFactor> chosen = settings_.zoom()) {
        set_zoom(*chosen);
        return;
    }
    const std::optional<QSize> room = available_size(window_);
    for (views::ZoomFactor zoom = views::kLargestZoom;; zoom = views::zoomed_out(zoom)) {
        set_zoom(zoom);
        if (zoom == views::kActualSize || !room || fits(window_size(), *room)) break;
    }
}

void ViewOptions::run(CommandId id) {
    EditorViews::Marks marks = views_.marks();
    switch (id) {
    case CommandId::zoom_in: choose_zoom(views::zoomed_in(zoom_)); break;
    case CommandId::zoom_out: choose_zoom(views::zoomed_out(zoom_)); break;
    case CommandId::actual_size: choose_zoom(views::kActualSize); break;
    case CommandId::show_selection:
        marks.selection = !marks.selection;
        set_marks(marks);
        break;
    case CommandId::show_grid:
        marks.grid = !marks.grid;
        set_marks(marks);
        break;
    case CommandId::show_unused_tiles:
        marks.unused = !marks.unused;
        set_marks(marks);
        break;
    case CommandId::reset_view_positions: views_.return_frames_home(); break;
    default: break;
    }
}

void ViewOptions::choose(views::ZoomFactor zoom, EditorViews::Marks marks) {
    if (zoom != zoom_) choose_zoom(zoom);
    set_marks(marks);
}

QSize ViewOptions::client_size() const {
    const views::ClientSize size = views::zoomed(kNormalClientSize, zoom_);
    return {size.width, size.height};
}

void ViewOptions::choose_zoom(views::ZoomFactor zoom) {
    set_zoom(zoom);
    if (settings_.zoom() != zoom) settings_.set_zoom(zoom);
}

void ViewOptions::set_zoom(views::ZoomFactor zoom) {
    zoom_ = zoom;
    views_.set_zoom(zoom);
    lists_.set_zoom(zoom);
    status_line_.set_zoom(zoom);
    client_area_.setMinimumSize(client_size());
    QMenuBar& bar = *window_.menuBar();
    menu_action(bar, CommandId::zoom_in).setEnabled(zoom != views::kLargestZoom);
    menu_action(bar, CommandId::zoom_out).setEnabled(zoom != views::kActualSize);
    fit_window();
}

void ViewOptions::set_marks(EditorViews::Marks marks) {
    views_.show_marks(marks);
    QMenuBar& bar = *window_.menuBar();
    menu_action(bar, CommandId::show_selection).setChecked(marks.selection);
    menu_action(bar, CommandId::show_grid).setChecked(marks.grid);
    menu_action(bar, CommandId::show_unused_tiles).setChecked(marks.unused);
    if (settings_.show_selection() != marks.selection) settings_.set_show_selection(marks.selection);
    if (settings_.show_grid() != marks.grid) settings_.set_show_grid(marks.grid);
    if (settings_.show_unused() != marks.unused) settings_.set_show_unused(marks.unused);
}

QSize ViewOptions::window_size() const {
    const QSize client = client_size();
    return {client.width(),
            client.height() + window_.menuBar()->sizeHint().height() + window_.statusBar()->sizeHint().height()};
}

// No larger than the screen: beyond it the client area scrolls.
void ViewOptions::fit_window() {
    if (really_maximised(window_) || window_.isFullScreen()) return;
    const std::optional<QSize> room = available_size(window_);
    window_.resize(room ? window_size().boundedTo(*room) : window_size());
}

}  // namespace tessaloon::shell
