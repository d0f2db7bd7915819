#pragma once

#include <cstdio>

namespace tessaloon::shell {

class MainWindow;

// For tests that drive the real window from outside: once the window has first been painted,
// writes one line for the main window and one per view, "<class name> <x> <y> <width>
// <height>", its client area in screen coordinates, then a line "ready".
void report_view_geometry_when_shown(MainWindow& window, std::FILE* out);

// The command-line switch that asks for the report.
inline constexpr const char* kReportViewGeometrySwitch = "--report-view-geometry";

}  // namespace tessaloon::shell
