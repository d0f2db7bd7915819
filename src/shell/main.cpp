#include <cstdio>
#include <cstring>
#include <memory>

#include <QApplication>

#include "io/temporary_file.hpp"
#include "shell/dialogs.hpp"
#include "shell/main_window.hpp"
#include "shell/view_geometry_report.hpp"
#include "workspace/editor_state.hpp"

namespace {

bool has_switch(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    tessaloon::io::remove_temporary_files_on_signals();
    QApplication application(argc, argv);

    // Nothing is loaded at start-up: the editor state is all zero until the first Open.
    auto state = std::make_unique<tessaloon::workspace::EditorState>();
    tessaloon::shell::QtDialogs dialogs;
    tessaloon::shell::MainWindow window(*state, dialogs);
    if (has_switch(argc, argv, tessaloon::shell::kReportViewGeometrySwitch)) {
        tessaloon::shell::report_view_geometry_when_shown(window, stdout);
    }
    window.showMaximized();
    return QApplication::exec();
}
