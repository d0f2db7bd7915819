/*
 * Keeps the recent files in the settings, newest first. It holds no list of its own: a change
 * reads the stored one, edits it and writes it back through store, which also syncs.
 */
#include "shell/recent_files.hpp"

#include "shell/stored_path.hpp"

namespace tessaloon::shell {

RecentFiles::RecentFiles(Settings& settings) : settings_(settings) {}

std::vector<std::filesystem::path> RecentFiles::paths() const {
    std::vector<std::filesystem::path> paths;
    for (const QString& path : settings_.recent_files()) {
        paths.emplace_back(path.toStdString());
    }
    return paths;
}

void RecentFiles::add(const std::filesystem::path& path) {
    const QString added = stored_path(path);
    QStringList paths = settings_.recent_files();
    // Removed before it is prepended, so a known path moves up instead of appearing twice: adding
    // C to A, B, C gives C, A, B.
    paths.removeAll(added);
    paths.prepend(added);
    store(paths.mid(0, kMostFiles));
}

void RecentFiles::remove(const std::filesystem::path& path) {
    QStringList paths = settings_.recent_files();
    paths.removeAll(stored_path(path));
    store(paths);
}

void RecentFiles::clear() { store({}); }

void RecentFiles::store(const QStringList& paths) {
    settings_.set_recent_files(paths);
    settings_.sync();
}

}  // namespace tessaloon::shell
