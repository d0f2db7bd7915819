#include <cstdio>
#include <memory>

#include <QApplication>

#include "io/temporary_file.hpp"
#include "shell/command_line.hpp"
#include "shell/dialogs.hpp"
#include "shell/main_window.hpp"
#include "shell/view_geometry_report.hpp"
#include "version.hpp"
#include "workspace/editor_state.hpp"

namespace {

constexpr int kWrongUsage = 2;

void print(std::FILE* out, const QString& text) { std::fputs(text.toLocal8Bit().constData(), out); }

}  // namespace

int main(int argc, char** argv) {
    tessaloon::io::remove_temporary_files_on_signals();
    QApplication application(argc, argv);
    QApplication::setApplicationName("tessaloon-tile-editor");
    QApplication::setApplicationVersion(tessaloon::kVersion);

    using Action = tessaloon::shell::EditorCommandLine::Action;
    const auto line = tessaloon::shell::parse_editor_command_line(QApplication::arguments());
    switch (line.action) {
    case Action::show_help: print(stdout, line.help); return 0;
    case Action::show_version: print(stdout, line.version + '\n'); return 0;
    case Action::wrong_usage:
        print(stderr, "tessaloon-tile-editor: " + line.error + "\n\n" + line.help);
        return kWrongUsage;
    case Action::run: break;
    }

    // The editor state is all zero until an image is opened.
    auto state = std::make_unique<tessaloon::workspace::EditorState>();
    tessaloon::shell::QtDialogs dialogs;
    tessaloon::shell::MainWindow window(*state, dialogs);
    if (line.report_view_geometry) {
        tessaloon::shell::report_view_geometry_when_shown(window, stdout);
    }
    window.showMaximized();
    if (line.image) {
        window.open_file(*line.image);
    }
    return QApplication::exec();
}
