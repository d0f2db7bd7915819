/*
 * Keeps an exported folder and the open image in step in both directions. Inwards, a watcher
 * notice starts a quiet timer per file, and settle imports the file if its stamp differs from the
 * one in known_. Outwards, note_changes starts a timer, and write_back exports the tilesets whose
 * digests differ from written_, then records the new stamps so that the editor's own writes are
 * not taken for outside changes. An empty folder_ means that there is no link.
 */
#include "shell/art_folder_link.hpp"

#include <algorithm>
#include <system_error>

#include "exchange/folder_layout.hpp"
#include "rom/rom_image.hpp"
#include "shell/stored_path.hpp"

namespace tessaloon::shell {

namespace fs = std::filesystem;

namespace {

using workspace::TilesetNumber;

QString text_of(const fs::path& path) { return QString::fromStdString(path.string()); }

QString folder_problem(const Error& problem) {
    return QString::fromStdString("The art folder could not be written: " + problem.text());
}

// The folder's files as `tessaloon-tiles export` writes them by default; the manifest gives
// the image file's length, that of a full image for an image without a file.
exchange::FolderExportOptions export_options(const std::optional<fs::path>& image) {
    // When the size cannot be read, the returned value means nothing; the error is tested below
    // and the full image size is used.
    std::error_code error;
    const std::uintmax_t bytes = image ? fs::file_size(*image, error) : 0;
    return {.image_file_bytes = image && !error ? bytes : rom::kRomImageSize};
}

}  // namespace

ArtFolderLink::ArtFolderLink(workspace::EditorState& state, Settings& settings, Reports reports)
    : state_(state), settings_(settings), reports_(std::move(reports)) {
    write_back_.setSingleShot(true);
    write_back_.setInterval(kWriteBackMilliseconds);
    connect(&write_back_, &QTimer::timeout, this, [this] { write_back(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) { path_changed(path); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) { path_changed(path); });
}

std::optional<QString> ArtFolderLink::link(const std::optional<fs::path>& image, const fs::path& folder) {
    // The earlier link ends before the export, so a failed export leaves no link at all.
    stop();
    const Result<exchange::ExportedFolder> exported =
        exchange::export_image_folder(state_, absolute_path(folder), export_options(image));
    if (!exported) return folder_problem(exported.error());
    image_ = image;
    folder_ = absolute_path(folder);
    // watch fills known_ with the stamps of the files just written, and remember takes its time
    // from them, so the order matters.
    watch();
    remember();
    return std::nullopt;
}

void ArtFolderLink::open_image(const std::optional<fs::path>& image) {
    stop();
    image_ = image;
    if (!image_) return;
    const std::optional<ArtFolderLinkSetting> kept = settings_.art_folder_link(stored_path(*image_));
    if (!kept) return;
    // Set before the import, because path_of needs the folder.
    folder_ = kept->folder;
    // Must come before the export, which would otherwise write over the outside changes.
    import_files_changed_since(kept->written);
    const Result<exchange::ExportedFolder> exported =
        exchange::export_image_folder(state_, *folder_, export_options(image_));
    if (!exported) {
        reports_.problem(folder_problem(exported.error()));
        // The setting stays, so the link is tried again the next time this image is opened.
        folder_.reset();
        return;
    }
    watch();
    remember();
}

void ArtFolderLink::image_saved_as(const fs::path& image) {
    // With no link there is nothing to keep. An image that had no file until now gets its link
    // into the settings here for the first time.
    if (!folder_ || image_ == image) return;
    image_ = image;
    remember();
}

void ArtFolderLink::unlink() {
    if (image_) settings_.remove_art_folder_link(stored_path(*image_));
    stop();
}

void ArtFolderLink::unlink_all() {
    for (const QString& image : settings_.images_with_art_folder_links()) settings_.remove_art_folder_link(image);
    stop();
}

void ArtFolderLink::note_changes() {
    // A running timer is not restarted, or steady editing would put the write-back off for ever:
    // changes at 0 ms and 900 ms are both written at about 1000 ms.
    if (folder_ && !write_back_.isActive()) write_back_.start();
}

// Every file of the folder was just written by the editor.
void ArtFolderLink::watch() {
    // The state as just exported is the baseline that write_back compares with.
    written_ = exchange::tileset_digests(state_);
    watch_path(*folder_);
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        watch_path(*folder_ / exchange::tileset_folder_name(TilesetNumber{t}));
        take_written_files(TilesetNumber{t});
    }
}

void ArtFolderLink::stop() {
    // Ends everything that could still act on the old folder: a pending write-back is dropped, and
    // clearing quiet_ destroys the timers of imports still waiting. image_ stays, as it names the
    // open image and not the link.
    write_back_.stop();
    quiet_.clear();
    known_.clear();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    folder_.reset();
}

fs::path ArtFolderLink::path_of(const exchange::TilesetFile& file) const {
    return *folder_ / exchange::linked_file_path(file);
}

// Still listed, the watch may hold on to a file that was renamed over and is gone.
void ArtFolderLink::watch_path(const fs::path& path) {
    const QString text = text_of(path);
    if (watcher_.files().contains(text)) watcher_.removePath(text);
    std::error_code error;
    // A missing path is not watched; its folder reports when the file appears.
    if (fs::exists(path, error)) watcher_.addPath(text);
}

// A file written in place reports itself; one replaced by rename, or removed and written anew,
// shows in its folder, where every file of the layout is looked at again.
void ArtFolderLink::path_changed(const QString& path) {
    // A notice may still arrive after the link has ended.
    if (!folder_) return;
    const fs::path relative = fs::path(path.toStdString()).lexically_relative(*folder_);
    if (const std::optional<exchange::TilesetFile> file = exchange::linked_file(state_.workspace, relative)) {
        start_quiet_time(*file);
        return;
    }
    // The relative path is "." when the linked folder itself changed, and then every tileset is
    // looked through.
    const bool whole_folder = relative == ".";
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const std::string tileset_folder = exchange::tileset_folder_name(TilesetNumber{t});
        if (!whole_folder && relative != tileset_folder) continue;
        // The tileset's folder may have been removed and made anew, so its watch is set again.
        if (whole_folder) watch_path(*folder_ / tileset_folder);
        for (const exchange::TilesetFile& file : exchange::linked_files(state_.workspace, TilesetNumber{t})) {
            // The editor's own writes also change the folder, but their stamps equal those in
            // known_ and start nothing.
            if (stamp_of(path_of(file)) != known_[exchange::linked_file_path(file)]) start_quiet_time(file);
        }
    }
}

void ArtFolderLink::start_quiet_time(const exchange::TilesetFile& file) {
    std::unique_ptr<QTimer>& timer = quiet_[exchange::linked_file_path(file)];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setInterval(kArtFileQuietMilliseconds);
        // The file is captured by value, since the timer fires after the caller's reference may
        // have gone.
        connect(timer.get(), &QTimer::timeout, this, [this, file] { settle(file); });
    }
    // Starting a running timer begins its wait again: changes at 0 ms and 200 ms settle at about
    // 500 ms.
    timer->start();
}

void ArtFolderLink::settle(const exchange::TilesetFile& file) {
    const fs::path path = path_of(file);
    const std::optional<FileStamp> now = stamp_of(path);
    // The file is gone for now, perhaps between removal and rewriting; there is nothing to import.
    if (!now) return;
    watch_path(path);
    std::optional<FileStamp>& known = known_[exchange::linked_file_path(file)];
    // Equal stamps mean that the editor wrote this version or has already read it.
    if (now == known) return;
    // Noted before the import and whatever its result, so a refused file is not tried again until
    // it changes, and it no longer holds back the write-back of its tileset.
    known = now;
    import(file);
}

void ArtFolderLink::import(const exchange::TilesetFile& file) {
    const exchange::FolderImportResult result = exchange::import_linked_file(state_, *folder_, file);
    const QString text = QString::fromStdString(exchange::linked_import_text(file, result));
    if (result.imported()) {
        reports_.imported(text);
    } else {
        reports_.problem(text);
    }
}

void ArtFolderLink::import_files_changed_since(std::int64_t written) {
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        for (const exchange::TilesetFile& file : exchange::linked_files(state_.workspace, TilesetNumber{t})) {
            const std::optional<FileStamp> stamp = stamp_of(path_of(file));
            // The comparison is strict, so the newest file the editor wrote is not imported: with
            // 500 kept, a file at 500 is passed over and one at 501 is read.
            if (stamp && stamp->modified_nanoseconds > written) import(file);
        }
    }
}

void ArtFolderLink::write_back() {
    if (!folder_) return;
    const exchange::TilesetDigests now = exchange::tileset_digests(state_);
    std::vector<TilesetNumber> changed = exchange::changed_tilesets(written_, now);
    const std::size_t wanted = changed.size();
    std::erase_if(changed, [this](TilesetNumber t) { return changed_outside(t); });
    // Tilesets held back for an outside change are tried again after another interval. If 0 and 3
    // changed and 3 has a file waiting, 0 is written now, and 3 still differs from written_ the
    // next time.
    if (changed.size() < wanted) write_back_.start();
    if (changed.empty()) return;
    const Result<exchange::ExportedFolder> written =
        exchange::export_folder_tilesets(state_, *folder_, export_options(image_), changed);
    // written_ is left as it was, so the same tilesets count as changed at the next write-back.
    if (!written) {
        reports_.problem(folder_problem(written.error()));
        return;
    }
    for (const TilesetNumber t : changed) {
        // Only the tilesets just exported move their baseline, to the digests taken before the
        // export.
        written_[std::size_t(t.value)] = now[std::size_t(t.value)];
        take_written_files(t);
    }
    remember();
}

void ArtFolderLink::take_written_files(TilesetNumber t) {
    for (const exchange::TilesetFile& file : exchange::linked_files(state_.workspace, t)) {
        const fs::path path = path_of(file);
        // Holds no stamp when the file does not exist, so that one appearing later differs and is
        // noticed.
        known_[exchange::linked_file_path(file)] = stamp_of(path);
        watch_path(path);
    }
}

bool ArtFolderLink::changed_outside(TilesetNumber t) const {
    for (const exchange::TilesetFile& file : exchange::linked_files(state_.workspace, t)) {
        const std::string name = exchange::linked_file_path(file);
        const auto timer = quiet_.find(name);
        // A running timer means that a change was seen and has not settled, even if the stamp
        // looks the same.
        if (timer != quiet_.end() && timer->second->isActive()) return true;
        // A file that has gone is written anew.
        const std::optional<FileStamp> now = stamp_of(path_of(file));
        const auto known = known_.find(name);
        // Catches a change that the watcher has not reported yet; a file without a known stamp
        // counts as changed too.
        if (now && (known == known_.end() || now != known->second)) return true;
    }
    return false;
}

// The time kept is that of the newest file the editor wrote, so that it compares with the
// files' own times.
void ArtFolderLink::remember() {
    // The settings are keyed by the image's path, so the link of an image without a file lasts
    // only while it is open.
    if (!image_ || !folder_) return;
    std::int64_t newest = 0;
    for (const auto& [name, stamp] : known_) {
        if (stamp) newest = std::max(newest, stamp->modified_nanoseconds);
    }
    settings_.set_art_folder_link(stored_path(*image_), {*folder_, newest});
}

}  // namespace tessaloon::shell
