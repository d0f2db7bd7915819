#include "shell/settings.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kOrganisation = "tessaloon";
constexpr const char* kApplication = "tile-editor";

}  // namespace

Settings::Settings() : file_(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication) {}

void Settings::sync() { file_.sync(); }

}  // namespace tessaloon::shell
