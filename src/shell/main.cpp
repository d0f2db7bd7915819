#include <cstdio>
#include <memory>
#include <optional>

#include <QApplication>

#include "io/temporary_file.hpp"
#include "shell/command_line.hpp"
#include "shell/dialogs.hpp"
#include "shell/main_window.hpp"
#include "shell/view_geometry_report.hpp"
#include "version.hpp"
#include "workspace/editor_state.hpp"

namespace {

using Action = tessaloon::shell::EditorCommandLine::Action;

constexpr int kWrongUsage = 2;

void print(std::FILE* out, const QString& text) { std::fputs(text.toLocal8Bit().constData(), out); }

void name_application() {
    QCoreApplication::setApplicationName("tessaloon-tile-editor");
    QCoreApplication::setApplicationVersion(tessaloon::kVersion);
}

// The exit status once the line has been answered, or nothing when the editor is to run.
std::optional<int> answer(const tessaloon::shell::EditorCommandLine& line) {
    switch (line.action) {
    case Action::show_help: print(stdout, line.help); return 0;
    case Action::show_version: print(stdout, line.version + '\n'); return 0;
    case Action::wrong_usage:
        print(stderr, "tessaloon-tile-editor: " + line.error + "\n\n" + line.help);
        return kWrongUsage;
    case Action::run: break;
    }
    return std::nullopt;
}

// --help and --version need no display, so that they work over SSH and in scripts: they are
// answered before the window system is reached. The toolkit's own options (-platform,
// -style, ...) are known only to QApplication, which takes them out of the arguments, so
// everything else is read again once it has.
std::optional<int> answer_without_display(int& argc, char** argv) {
    const QCoreApplication reading(argc, argv);
    name_application();
    const auto line = tessaloon::shell::parse_editor_command_line(QCoreApplication::arguments());
    if (line.action != Action::show_help && line.action != Action::show_version) return std::nullopt;
    return answer(line);
}

}  // namespace

int main(int argc, char** argv) {
    tessaloon::io::remove_temporary_files_on_signals();
    if (const std::optional<int> status = answer_without_display(argc, argv)) return *status;

    QApplication application(argc, argv);
    name_application();
    const auto line = tessaloon::shell::parse_editor_command_line(QApplication::arguments());
    if (const std::optional<int> status = answer(line)) return *status;

    // The editor state is all zero until an image is opened.
    auto state = std::make_unique<tessaloon::workspace::EditorState>();
    tessaloon::shell::QtDialogs dialogs;
    tessaloon::shell::MainWindow window(*state, dialogs);
    if (line.report_view_geometry) {
        tessaloon::shell::report_view_geometry_when_shown(window, stdout);
    }
    window.showMaximized();
    // Changes recovered from a run that quit unexpectedly come first: the image named on the
    // command line would replace them.
    if (!window.offer_recovery() && line.image) {
        window.open_file(*line.image);
    }
    return QApplication::exec();
}
