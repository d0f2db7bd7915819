/*
 * Prints where the main window's client area and each view's client lie on the screen, once, after
 * the first paint. An event filter on the client area waits for that paint, takes itself off,
 * queues the printing on the event loop and is deleted afterwards.
 */
#include "shell/view_geometry_report.hpp"

#include <QEvent>
#include <QTimer>

#include "shell/main_window.hpp"
#include "shell/window_texts.hpp"

namespace tessaloon::shell {

namespace {

void write_report(const MainWindow& window, std::FILE* out) {
    const QWidget& area = window.client_area();
    const QPoint area_origin = area.mapToGlobal(QPoint(0, 0));
    std::fprintf(out, "%s %d %d %d %d\n", kMainWindowClass, area_origin.x(), area_origin.y(), area.width(),
                 area.height());
    for (const ViewFrame* frame : window.views().frames()) {
        const QWidget* client = frame->client();
        const QPoint origin = client->mapToGlobal(QPoint(0, 0));
        std::fprintf(out, "%s %d %d %d %d\n", qPrintable(frame->objectName()), origin.x(), origin.y(), client->width(),
                     client->height());
    }
    std::fprintf(out, "ready\n");
    // Output to a pipe is usually buffered; flushing lets a waiting reader see the lines at once.
    std::fflush(out);
}

// Waits for the first paint of the window's client area, then reports once.
class FirstPaintWatcher : public QObject {
public:
    // The window is the parent, so a watcher that never sees a paint is deleted with it.
    FirstPaintWatcher(MainWindow& window, std::FILE* out) : QObject(&window), window_(window), out_(out) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at once, so that a second paint before the timer fires cannot queue a second
            // report.
            watched->removeEventFilter(this);
            // The filter runs before the widget gets the paint event, so the zero timer puts the
            // report after it.
            QTimer::singleShot(0, &window_, [this] {
                write_report(window_, out_);
                deleteLater();
            });
        }
        return false;
    }

private:
    MainWindow& window_;
    std::FILE* out_;
};

}  // namespace

void report_view_geometry_when_shown(MainWindow& window, std::FILE* out) {
    window.client_area().installEventFilter(new FirstPaintWatcher(window, out));
}

}  // namespace tessaloon::shell
