#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace tessaloon::shell {

// What tells one version of a file from another: a save by rename gives a new file, a write
// in place a new time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified_nanoseconds = 0;
    std::int64_t size = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> stamp_of(const std::filesystem::path& file);

// Watches the open image's file and reports when another program changed it. Most programs
// save by writing a new file and renaming it over the old one, which ends the watch on the old
// file, so the watch is set again on whatever file bears the name afterwards. A change is
// reported once the file has been quiet for a moment, and only when the file differs from the
// version the editor last read or wrote, so that the editor's own saves pass unreported.
class ImageWatcher : public QObject {
public:
    explicit ImageWatcher(std::function<void()> changed_elsewhere);

    // The file to watch from now on, as it is now; none stops watching.
    void watch(const std::optional<std::filesystem::path>& file);
    // The editor has just read or written the file: this version is its own.
    void note_own_version();

private:
    void changed();
    void settle();

    std::function<void()> changed_elsewhere_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    std::optional<std::filesystem::path> file_;
    std::optional<FileStamp> known_;
};

}  // namespace tessaloon::shell
