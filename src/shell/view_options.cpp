#include "shell/view_options.hpp"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "shell/frame_metrics.hpp"
#include "shell/menu_bar.hpp"

namespace tessaloon::shell {

// Whatever the settings say, the first client area is laid out at zoom 1 and then magnified,
// so every place follows from the layout by one multiplication.
ViewOptions::ViewOptions(Settings& settings, QMainWindow& window, QWidget& client_area, EditorViews& views,
                         SelectionLists& lists)
    : settings_(settings), window_(window), client_area_(client_area), views_(views), lists_(lists) {
    set_marks({.selection = settings_.show_selection(), .grid = settings_.show_grid()});
    set_zoom(settings_.zoom());
}

void ViewOptions::run(CommandId id) {
    EditorViews::Marks marks = views_.marks();
    switch (id) {
    case CommandId::zoom_in: set_zoom(views::zoomed_in(zoom_)); break;
    case CommandId::zoom_out: set_zoom(views::zoomed_out(zoom_)); break;
    case CommandId::actual_size: set_zoom(views::kActualSize); break;
    case CommandId::show_selection:
        marks.selection = !marks.selection;
        set_marks(marks);
        break;
    case CommandId::show_grid:
        marks.grid = !marks.grid;
        set_marks(marks);
        break;
    case CommandId::reset_view_positions: views_.return_frames_home(); break;
    default: break;
    }
}

QSize ViewOptions::client_size() const {
    const views::ClientSize size = views::zoomed(kNormalClientSize, zoom_);
    return {size.width, size.height};
}

void ViewOptions::set_zoom(views::ZoomFactor zoom) {
    zoom_ = zoom;
    views_.set_zoom(zoom);
    lists_.set_zoom(zoom);
    client_area_.setMinimumSize(client_size());
    QMenuBar& bar = *window_.menuBar();
    menu_action(bar, CommandId::zoom_in).setEnabled(zoom != views::kLargestZoom);
    menu_action(bar, CommandId::zoom_out).setEnabled(zoom != views::kActualSize);
    if (settings_.zoom() != zoom) settings_.set_zoom(zoom);
    fit_window();
}

void ViewOptions::set_marks(EditorViews::Marks marks) {
    views_.show_marks(marks);
    QMenuBar& bar = *window_.menuBar();
    menu_action(bar, CommandId::show_selection).setChecked(marks.selection);
    menu_action(bar, CommandId::show_grid).setChecked(marks.grid);
    if (settings_.show_selection() != marks.selection) settings_.set_show_selection(marks.selection);
    if (settings_.show_grid() != marks.grid) settings_.set_show_grid(marks.grid);
}

// No larger than the screen: beyond it the client area scrolls.
void ViewOptions::fit_window() {
    if (window_.isMaximized() || window_.isFullScreen()) return;
    const QSize client = client_size();
    QSize wanted(client.width(),
                 client.height() + window_.menuBar()->sizeHint().height() + window_.statusBar()->sizeHint().height());
    if (const QScreen* screen = window_.screen()) {
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    }
    window_.resize(wanted);
}

}  // namespace tessaloon::shell
