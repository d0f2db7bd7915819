#include "shell/recent_files.hpp"

#include "shell/absolute_path.hpp"

namespace tessaloon::shell {

namespace {

// Stored absolute, so that the list still names the same files from another working folder.
QString stored_form(const std::filesystem::path& path) {
    return QString::fromStdString(absolute_or_as_given(path).lexically_normal().string());
}

}  // namespace

RecentFiles::RecentFiles(Settings& settings) : settings_(settings) {}

std::vector<std::filesystem::path> RecentFiles::paths() const {
    std::vector<std::filesystem::path> paths;
    for (const QString& path : settings_.recent_files()) {
        paths.emplace_back(path.toStdString());
    }
    return paths;
}

void RecentFiles::add(const std::filesystem::path& path) {
    const QString added = stored_form(path);
    QStringList paths = settings_.recent_files();
    paths.removeAll(added);
    paths.prepend(added);
    store(paths.mid(0, kMostFiles));
}

void RecentFiles::remove(const std::filesystem::path& path) {
    QStringList paths = settings_.recent_files();
    paths.removeAll(stored_form(path));
    store(paths);
}

void RecentFiles::clear() { store({}); }

void RecentFiles::store(const QStringList& paths) {
    settings_.set_recent_files(paths);
    settings_.sync();
}

}  // namespace tessaloon::shell
