/*
 * Turns the argument list into an EditorCommandLine without printing or exiting, which leaves that
 * to the caller. Wrong usage is settled first, then help, then version; otherwise the action stays
 * run.
 */
#include "shell/command_line.hpp"

#include <QCommandLineParser>

#include "shell/view_geometry_report.hpp"
#include "version.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kProgramName = "tessaloon-tile-editor";
constexpr const char* kDescription =
    "Edits the map tilesets of a Tessaloon ROM image: tiles, arrangements, palettes and\n"
    "property bytes.";

}  // namespace

EditorCommandLine parse_editor_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("IMAGE", "The ROM image (.smc or .sfc) to open at start-up.", "[IMAGE]");
    // QCommandLineOption takes a name without leading dashes, so the first two characters of the
    // switch are dropped.
    QCommandLineOption geometry(QString(kReportViewGeometrySwitch).mid(2));
    geometry.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(geometry);

    EditorCommandLine line;
    line.version = QString("%1 %2").arg(kProgramName, kVersion);
    // parse only records errors, whereas process would print them and end the program.
    const bool parsed = parser.parse(arguments);
    // The help text is filled in before the first return, so that wrong usage can show it too.
    line.help = parser.helpText();
    // This goes before the options, so "--help a.smc b.smc" is wrong usage and not a request for
    // help.
    if (!parsed || parser.positionalArguments().size() > 1) {
        line.action = EditorCommandLine::Action::wrong_usage;
        line.error = parsed ? QString("more than one IMAGE given") : parser.errorText();
        return line;
    }
    if (parser.isSet(help)) {
        line.action = EditorCommandLine::Action::show_help;
    } else if (parser.isSet(version)) {
        line.action = EditorCommandLine::Action::show_version;
    }
    line.report_view_geometry = parser.isSet(geometry);
    if (!parser.positionalArguments().isEmpty()) {
        line.image = std::filesystem::path(parser.positionalArguments().constFirst().toStdString());
    }
    return line;
}

}  // namespace tessaloon::shell
