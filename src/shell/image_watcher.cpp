#include "shell/image_watcher.hpp"

#include <sys/stat.h>

namespace tessaloon::shell {

namespace {

// Long enough for a program to finish writing in several pieces.
constexpr int kQuietMilliseconds = 250;

QString text_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

std::optional<FileStamp> stamp_of(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileStamp{status.st_dev, status.st_ino,
                     std::int64_t{status.st_mtim.tv_sec} * kNanosecondsPerSecond + status.st_mtim.tv_nsec,
                     std::int64_t{status.st_size}};
}

ImageWatcher::ImageWatcher(std::function<void()> changed_elsewhere) : changed_elsewhere_(std::move(changed_elsewhere)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMilliseconds);
    connect(&quiet_, &QTimer::timeout, this, [this] { settle(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
}

void ImageWatcher::watch(const std::optional<std::filesystem::path>& file) {
    quiet_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    file_ = file;
    known_.reset();
    if (!file_) return;
    watcher_.addPath(text_of(*file_));
    note_own_version();
}

void ImageWatcher::note_own_version() {
    if (file_) known_ = stamp_of(*file_);
}

void ImageWatcher::changed() {
    if (file_) quiet_.start();
}

// A file replaced by rename is a new file that nothing watches yet; one removed and written
// anew is missing for a moment, and its folder tells when it is back.
void ImageWatcher::settle() {
    const QString file = text_of(*file_);
    const QString folder = text_of(file_->parent_path().empty() ? "." : file_->parent_path());
    const std::optional<FileStamp> now = stamp_of(*file_);
    if (!now) {
        if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
        return;
    }
    if (watcher_.directories().contains(folder)) watcher_.removePath(folder);
    // Still listed, the watch may hold on to the file that was renamed over and is gone.
    if (watcher_.files().contains(file)) watcher_.removePath(file);
    watcher_.addPath(file);
    if (now == known_) return;
    known_ = now;
    changed_elsewhere_();
}

}  // namespace tessaloon::shell
