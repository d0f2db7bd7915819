/*
 * Keeps the editor's settings in one QSettings object, file_, and turns its loosely typed values
 * into the types the editor uses. The getters for numbers and lists check what they read, so a
 * missing or malformed entry gives a default or nothing. What belongs to a single image is stored
 * under a group name followed by the image's path, and images_in_group turns such keys back into
 * image names. A setter changes file_ at once, while sync forces the change out to disk.
 */
#include "shell/settings.hpp"

#include <QDir>

#include <algorithm>

namespace tessaloon::shell {

namespace {

constexpr const char* kOrganisation = "tessaloon";
constexpr const char* kApplication = "tile-editor";

// Existing settings files hold these keys: renaming one leaves the stored value unread and puts
// the default in force.
constexpr const char* kZoomKey = "view/zoom";
constexpr const char* kShowSelectionKey = "view/show_selection";
constexpr const char* kShowGridKey = "view/show_grid";
constexpr const char* kToolKey = "draw/tool";
constexpr const char* kShowUnusedKey = "view/show_unused";
constexpr const char* kPaintInArrangeKey = "view/paint_in_arrange";
constexpr const char* kSmallestStreamsKey = "save/smallest_streams";
constexpr const char* kExchangeFolderKey = "exchange/folder";
constexpr const char* kPatchOriginalKey = "patch/original";
constexpr const char* kBackupCountKey = "save/backups";
constexpr const char* kBackupFolderKey = "save/backup_folder";
constexpr const char* kEmulatorKey = "run/emulator";

constexpr const char* kRecentFilesKey = "files/recent";
constexpr const char* kPlacesGroup = "places";
constexpr const char* kLinksGroup = "links";

// How draw/tool names each tool in the file.
QString tool_word(workspace::DrawingTool tool) {
    // A name such as "Filled Rectangle" becomes "filled_rectangle". The stored word follows the
    // tool's name, so renaming a tool makes an older stored word unknown, and Settings::tool then
    // gives the pencil.
    return QString::fromLatin1(workspace::tool_name(tool)).toLower().replace(' ', '_');
}

// An image's path goes into the key as it is; the settings file escapes what a key may not hold.
QString place_key(const QString& image) { return QString(kPlacesGroup) + '/' + image; }
// A separate group from the places, so that removing an image's link leaves its place alone, and
// the other way round.
QString link_key(const QString& image) { return QString(kLinksGroup) + '/' + image; }

// A path setting; nothing when it is not set.
std::optional<std::filesystem::path> path_value(const QSettings& file, const char* key) {
    const QString path = file.value(key).toString();
    // An unset key reads as an empty string, so unset and empty mean the same to callers.
    if (path.isEmpty()) return std::nullopt;
    return std::filesystem::path(path.toStdString());
}

}  // namespace

Settings::Settings() : file_(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication) {}

std::optional<views::ZoomFactor> Settings::zoom() const {
    bool is_number = false;
    const int factor = file_.value(kZoomKey).toInt(&is_number);
    // toInt gives 0 for a missing value or plain text, so only the flag tells those from a stored
    // number.
    if (!is_number) return std::nullopt;
    return views::clamped_zoom(factor);
}

void Settings::set_zoom(views::ZoomFactor zoom) { file_.setValue(kZoomKey, zoom.value); }

// The second argument is what an unset key gives, so the setting's default is decided here and not
// by its setter.
bool Settings::show_selection() const { return file_.value(kShowSelectionKey, true).toBool(); }

void Settings::set_show_selection(bool show) { file_.setValue(kShowSelectionKey, show); }

bool Settings::show_grid() const { return file_.value(kShowGridKey, false).toBool(); }

void Settings::set_show_grid(bool show) { file_.setValue(kShowGridKey, show); }

workspace::DrawingTool Settings::tool() const {
    const QString word = file_.value(kToolKey).toString();
    for (const workspace::DrawingTool tool : workspace::kDrawingTools) {
        // The comparison uses the same tool_word that set_tool writes with, so a word matches only
        // in exactly that form.
        if (tool_word(tool) == word) return tool;
    }
    return workspace::DrawingTool::pencil;
}

void Settings::set_tool(workspace::DrawingTool tool) { file_.setValue(kToolKey, tool_word(tool)); }

bool Settings::show_unused() const { return file_.value(kShowUnusedKey, false).toBool(); }

void Settings::set_show_unused(bool show) { file_.setValue(kShowUnusedKey, show); }

bool Settings::paint_in_arrange() const { return file_.value(kPaintInArrangeKey, false).toBool(); }

void Settings::set_paint_in_arrange(bool paint) { file_.setValue(kPaintInArrangeKey, paint); }

bool Settings::smallest_streams() const { return file_.value(kSmallestStreamsKey, false).toBool(); }

void Settings::set_smallest_streams(bool smallest) { file_.setValue(kSmallestStreamsKey, smallest); }

std::optional<std::filesystem::path> Settings::patch_original() const { return path_value(file_, kPatchOriginalKey); }

void Settings::set_patch_original(const std::filesystem::path& original) {
    file_.setValue(kPatchOriginalKey, QString::fromStdString(original.string()));
}

std::optional<std::filesystem::path> Settings::exchange_folder() const { return path_value(file_, kExchangeFolderKey); }

void Settings::set_exchange_folder(const std::filesystem::path& folder) {
    file_.setValue(kExchangeFolderKey, QString::fromStdString(folder.string()));
}

int Settings::backup_count() const {
    bool is_number = false;
    const int count = file_.value(kBackupCountKey).toInt(&is_number);
    // A stored -3 gives 0 and a number above kMostBackups gives kMostBackups; only a missing or
    // unreadable number gives the default. 0 is a real choice, no backups, and must not be
    // mistaken for unset.
    return is_number ? std::clamp(count, 0, io::kMostBackups) : io::kDefaultBackupCount;
}

// Clamped on writing too, so that the file holds the same number backup_count will return.
void Settings::set_backup_count(int count) { file_.setValue(kBackupCountKey, std::clamp(count, 0, io::kMostBackups)); }

std::optional<std::filesystem::path> Settings::backup_folder() const { return path_value(file_, kBackupFolderKey); }

void Settings::set_backup_folder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        // With the key gone backup_folder returns nothing, which backups passes on as an empty
        // path.
        file_.remove(kBackupFolderKey);
    } else {
        file_.setValue(kBackupFolderKey, QString::fromStdString(folder.string()));
    }
}

io::BackupSettings Settings::backups() const {
    return {.keep = backup_count(), .folder = backup_folder().value_or(std::filesystem::path())};
}

QString Settings::emulator() const { return file_.value(kEmulatorKey).toString(); }

void Settings::set_emulator(const QString& command) { file_.setValue(kEmulatorKey, command); }

std::filesystem::path Settings::state_folder() {
    const QString state_home = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG base directories must be absolute paths; a relative one is ignored.
    const std::filesystem::path base = state_home.isEmpty() || QDir::isRelativePath(state_home)
                                           ? std::filesystem::path(QDir::homePath().toStdString()) / ".local" / "state"
                                           : std::filesystem::path(state_home.toStdString());
    // With the home folder /home/user and no usable XDG_STATE_HOME this is
    // /home/user/.local/state/tessaloon; with XDG_STATE_HOME set to /var/state it is
    // /var/state/tessaloon. The path is only worked out here, and the folder is not created.
    return base / kOrganisation;
}

void Settings::sync() { file_.sync(); }

QStringList Settings::recent_files() const { return file_.value(kRecentFilesKey).toStringList(); }

void Settings::set_recent_files(const QStringList& paths) { file_.setValue(kRecentFilesKey, paths); }

std::optional<ImagePlace> Settings::image_place(const QString& image) const {
    const QStringList fields = file_.value(place_key(image)).toStringList();
    constexpr qsizetype kFieldCount = 4;
    // An absent key reads as an empty list, so this test covers it along with lists of the wrong
    // length, and the fields below can be indexed.
    if (fields.size() != kFieldCount) return std::nullopt;
    bool numbers[kFieldCount] = {};
    // Each conversion sets its own flag and yields 0 when it fails, so "3, 1, x, 7" is turned down
    // below rather than read as subpalette 0. Only the form of the numbers is checked; whether the
    // image has such a tileset or palette entry is for the caller to settle.
    const ImagePlace place{{workspace::TilesetNumber{fields[0].toInt(&numbers[0])}, fields[1].toInt(&numbers[1]),
                            fields[2].toInt(&numbers[2])},
                           fields[3].toLongLong(&numbers[3])};
    for (const bool number : numbers) {
        if (!number) return std::nullopt;
    }
    return place;
}

void Settings::set_image_place(const QString& image, const ImagePlace& place) {
    // The four fields must stay in the order image_place reads them in.
    file_.setValue(place_key(image),
                   QStringList{QString::number(place.place.tileset.value), QString::number(place.place.palette_entry),
                               QString::number(place.place.subpalette), QString::number(place.left)});
}

void Settings::remove_image_place(const QString& image) { file_.remove(place_key(image)); }

std::optional<ArtFolderLinkSetting> Settings::art_folder_link(const QString& image) const {
    const QStringList fields = file_.value(link_key(image)).toStringList();
    constexpr qsizetype kFieldCount = 2;
    // The count is tested first, so that fields[0] exists when it is looked at. An empty folder
    // counts as no link.
    if (fields.size() != kFieldCount || fields[0].isEmpty()) return std::nullopt;
    bool number = false;
    // Nanoseconds since the epoch are far beyond a 32-bit int, hence the 64-bit conversion.
    const std::int64_t written = fields[1].toLongLong(&number);
    if (!number) return std::nullopt;
    return ArtFolderLinkSetting{std::filesystem::path(fields[0].toStdString()), written};
}

void Settings::set_art_folder_link(const QString& image, const ArtFolderLinkSetting& link) {
    file_.setValue(link_key(image),
                   QStringList{QString::fromStdString(link.folder.string()), QString::number(link.written)});
}

void Settings::remove_art_folder_link(const QString& image) { file_.remove(link_key(image)); }

// The images named by the keys of a group: "places/<image path>".
QStringList Settings::images_in_group(const char* group) const {
    QStringList images;
    const QString prefix = QString(group) + '/';
    for (const QString& key : file_.allKeys()) {
        // The prefix ends in a slash, so a group whose name merely begins with the same letters is
        // not taken in. QSettings folds repeated slashes in a key: /roms/cave.smc is kept as
        // places/roms/cave.smc and comes back as roms/cave.smc, a name the per-image getters and
        // removers accept because their keys are folded the same way.
        if (key.startsWith(prefix)) images << key.mid(prefix.size());
    }
    return images;
}

QStringList Settings::images_with_places() const { return images_in_group(kPlacesGroup); }

QStringList Settings::images_with_art_folder_links() const { return images_in_group(kLinksGroup); }

}  // namespace tessaloon::shell
