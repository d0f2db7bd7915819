#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "exchange/linked_folder.hpp"
#include "shell/image_watcher.hpp"
#include "shell/settings.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// How long a file of the folder must stay unchanged before it is imported: a program that
// writes in several pieces has finished.
inline constexpr int kArtFileQuietMilliseconds = 300;
// The editor's edits reach the folder at most this often.
inline constexpr int kWriteBackMilliseconds = 1000;

// File → Link Art Folder…: the open image exported to a folder that the editor then watches.
// A tile sheet, palette or arrangements file that another program changes there is imported
// alone, as one action, once it has stopped changing; the editor's own edits are written back
// to the files of the tilesets they changed, and those writes are not imported again. The link
// is kept in the settings per image and taken up again when the image is opened.
//
// Most programs save by writing a new file and renaming it over the old one, which ends the
// watch on the old file; the folders are watched as well, and a file's watch is set again on
// whatever file bears its name after each change.
class ArtFolderLink : public QObject {
public:
    struct Reports {
        // An import changed the state: the window refreshes and shows the text.
        std::function<void(const QString&)> imported;
        // A file was refused, or the folder could not be written: the status bar and the
        // Import Messages list show the text.
        std::function<void(const QString&)> problem;
    };

    ArtFolderLink(workspace::EditorState& state, Settings& settings, Reports reports);

    // Exports the open image, whose file is `image` (none for an image without a file), to
    // the folder and watches it. Returns why the export failed, or nothing.
    std::optional<QString> link(const std::optional<std::filesystem::path>& image, const std::filesystem::path& folder);
    // Another image was opened: the link of the one before ends, and the new image's own is
    // taken up when it has one. Files changed in its folder since the editor last wrote there
    // are imported first; then the whole image is written there again.
    void open_image(const std::optional<std::filesystem::path>& image);
    // The open image was saved to `image`: its link is kept under that name too.
    void image_saved_as(const std::filesystem::path& image);
    // File → Unlink Art Folder: stops watching and forgets the link.
    void unlink();
    // Preferences: forgets the links of every image, the open one's too.
    void unlink_all();
    int linked_images() const { return static_cast<int>(settings_.images_with_art_folder_links().size()); }

    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    // After anything that may have changed the state: the change is written back within
    // kWriteBackMilliseconds.
    void note_changes();

private:
    void watch();
    void stop();
    void path_changed(const QString& path);
    void start_quiet_time(const exchange::TilesetFile& file);
    void settle(const exchange::TilesetFile& file);
    void import(const exchange::TilesetFile& file);
    void write_back();
    // Notes the files of tileset t as the editor's own and watches them again.
    void take_written_files(workspace::TilesetNumber t);
    // A file changed outside and not imported yet: its tileset is not written over it.
    bool changed_outside(workspace::TilesetNumber t) const;
    void import_files_changed_since(std::int64_t written);
    void remember();
    std::filesystem::path path_of(const exchange::TilesetFile& file) const;
    void watch_path(const std::filesystem::path& path);

    workspace::EditorState& state_;
    Settings& settings_;
    Reports reports_;
    std::optional<std::filesystem::path> image_;
    std::optional<std::filesystem::path> folder_;
    QFileSystemWatcher watcher_;
    // Per file of the folder, by its path inside it: the version the editor last wrote or
    // read, and the timer that waits for it to settle.
    std::map<std::string, std::optional<FileStamp>> known_;
    std::map<std::string, std::unique_ptr<QTimer>> quiet_;
    exchange::TilesetDigests written_{};
    QTimer write_back_;
};

}  // namespace tessaloon::shell
