#pragma once

#include <filesystem>

#include <QString>

namespace tessaloon::shell {

// How the settings file names an image: absolute and normalised, so that the same file is
// found again from another working folder. A path whose absolute form cannot be had (the
// working folder is gone) is kept as given.
QString stored_path(const std::filesystem::path& path);

}  // namespace tessaloon::shell
