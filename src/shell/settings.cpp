#include "shell/settings.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kOrganisation = "tessaloon";
constexpr const char* kApplication = "tile-editor";

constexpr const char* kRecentFilesKey = "files/recent";

}  // namespace

Settings::Settings() : file_(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication) {}

void Settings::sync() { file_.sync(); }

QStringList Settings::recent_files() const { return file_.value(kRecentFilesKey).toStringList(); }

void Settings::set_recent_files(const QStringList& paths) { file_.setValue(kRecentFilesKey, paths); }

}  // namespace tessaloon::shell
