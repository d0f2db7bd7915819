#pragma once

#include <filesystem>

#include <QString>

namespace tessaloon::shell {

// The path absolute and normalised, so that it names the same file from another working
// folder. A path whose absolute form cannot be had (the working folder is gone) is kept as
// given.
std::filesystem::path absolute_path(const std::filesystem::path& path);

// How the settings file names an image: its absolute path.
QString stored_path(const std::filesystem::path& path);

}  // namespace tessaloon::shell
