#pragma once

#include <filesystem>
#include <vector>

#include <QStringList>

#include "shell/settings.hpp"

namespace tessaloon::shell {

// The images last opened or saved, newest first and each once, kept in the settings file so
// that File → Open Recent lists them in the next run too.
class RecentFiles {
public:
    static constexpr int kMostFiles = 10;

    explicit RecentFiles(Settings& settings);

    std::vector<std::filesystem::path> paths() const;

    // Puts the file first, taking it out of where it stood before.
    void add(const std::filesystem::path& path);
    void remove(const std::filesystem::path& path);
    void clear();

private:
    void store(const QStringList& paths);

    Settings& settings_;
};

}  // namespace tessaloon::shell
