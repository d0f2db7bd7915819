#pragma once

#include <filesystem>
#include <optional>

#include <QStringList>

namespace tessaloon::shell {

// What `tessaloon-tile-editor [IMAGE]` was asked to do.
struct EditorCommandLine {
    enum class Action { run, show_help, show_version, wrong_usage };
    Action action = Action::run;
    std::optional<std::filesystem::path> image;  // to open at start-up
    bool report_view_geometry = false;           // for tests that drive the window from outside
    QString help;                                // the usage, for --help and wrong usage
    QString version;                             // "tessaloon-tile-editor X.Y.Z"
    QString error;                               // what was wrong, for wrong usage
};

// Reads the arguments as the application holds them, program name first.
EditorCommandLine parse_editor_command_line(const QStringList& arguments);

}  // namespace tessaloon::shell
