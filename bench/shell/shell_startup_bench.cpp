// Measures, on the platform QT_QPA_PLATFORM names (offscreen when unset):
//   - start-up: creating the editor state and the main window and showing it, until every
//     picture view has been painted once (the first time also with the application's creation);
//   - open: from the file chosen in Open until the six picture views have repainted;
//   - zoomed refresh: Refresh views at zoom 4 with the marks and grid drawn, until the six
//     picture views have repainted.
// Each is run many times; the report gives the median, the fastest and the slowest run.
//
//   shell_startup_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include "scripted_dialogs.hpp"
#include "shell/main_window.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"

namespace {

using tessaloon::shell::MainWindow;

// Counts the picture views that have had a paint event since the last reset.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const std::vector<QWidget*>& views) : views_(views) {
        for (QWidget* view : views_) {
            view->installEventFilter(this);
        }
    }

    void reset() { painted_.clear(); }
    // Lets paints already asked for happen, so that they are not counted afterwards.
    void wait_for_queued_paints() const { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }
    bool all_painted() const { return painted_.size() == views_.size(); }

    // Runs the event loop until every view has painted.
    void wait() const {
        while (!all_painted()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && std::find(painted_.begin(), painted_.end(), watched) == painted_.end()) {
            painted_.push_back(watched);
        }
        return false;
    }

private:
    std::vector<QWidget*> views_;
    std::vector<QObject*> painted_;
};

std::vector<QWidget*> picture_views(const MainWindow& window) {
    std::vector<QWidget*> views;
    for (const char* name : {"tiles", "edit1", "edit2", "pal", "aedit"}) {
        views.push_back(window.findChild<tessaloon::shell::ViewFrame*>(name)->client());
    }
    views.push_back(&window.views().arrangements_strip().picture());
    return views;
}

struct Summary {
    double median_ms;
    double fastest_ms;
    double slowest_ms;
};

Summary summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void report(const char* what, const Summary& s, std::size_t runs) {
    std::printf("%-48s median %8.3f ms   fastest %8.3f ms   slowest %8.3f ms   (%zu runs)\n", what, s.median_ms,
                s.fastest_ms, s.slowest_ms, runs);
}

double elapsed_ms(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::size_t runs = argc > 1 ? std::size_t(std::max(1, std::atoi(argv[1]))) : 30;
    tessaloon::testing::TemporaryDirectory folder;
    const auto image = folder / "synthetic.smc";
    tessaloon::testing::build_synthetic_rom().write_to(image);
    // Open lists the image among the recent files: in a settings file of the run's own.
    const QString config = QString::fromStdString((folder / "config").string());
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_STATE_HOME", QString::fromStdString((folder / "state").string()).toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);

    QElapsedTimer application_timer;
    application_timer.start();
    QApplication application(argc, argv);
    // The View menu's changes below go to a settings file of the run's own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString((folder / "config").string()));

    std::vector<double> start_up;
    std::vector<double> open;
    std::vector<double> zoomed_refresh;
    double first_start_up_ms = 0;
    for (std::size_t run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto state = std::make_unique<tessaloon::workspace::EditorState>();
        tessaloon::testing::ScriptedDialogs dialogs;
        MainWindow window(*state, dialogs);
        PaintCounter painted(picture_views(window));
        window.show();
        painted.wait();
        start_up.push_back(elapsed_ms(timer));
        if (run == 0) {
            first_start_up_ms = elapsed_ms(application_timer);
        }

        painted.reset();
        dialogs.files_to_open.push_back(image);
        timer.restart();
        window.run_command(tessaloon::shell::CommandId::open);
        painted.wait();
        open.push_back(elapsed_ms(timer));

        for (int step = 1; step < 4; ++step) {
            window.run_command(tessaloon::shell::CommandId::zoom_in);
        }
        window.run_command(tessaloon::shell::CommandId::show_grid);
        // Room for the whole magnified client area, which a screen smaller than it would scroll:
        // views scrolled out of sight are not painted.
        window.resize(window.view_options().client_size() +
                      QSize(0, window.menuBar()->height() + window.statusBar()->height()));
        painted.wait_for_queued_paints();
        painted.reset();
        timer.restart();
        window.refresh_views();
        painted.wait();
        zoomed_refresh.push_back(elapsed_ms(timer));
        // The next run starts as the first did.
        window.run_command(tessaloon::shell::CommandId::actual_size);
        window.run_command(tessaloon::shell::CommandId::show_grid);
    }

    std::printf("Editor window timings on the \"%s\" platform\n", qPrintable(QGuiApplication::platformName()));
    std::printf("%-48s %8.3f ms\n", "application created to first painted window", first_start_up_ms);
    report("window created and shown to all views painted", summarise(start_up), runs);
    report("file chosen in Open to all views repainted", summarise(open), runs);
    report("refresh at zoom 4 with marks and grid", summarise(zoomed_refresh), runs);
    return 0;
}
