#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <QSettings>
#include <QStringList>

#include "io/backups.hpp"
#include "views/zoom.hpp"
#include "workspace/drawing.hpp"
#include "workspace/selection_place.hpp"

namespace tessaloon::shell {

// Where the user left off in one image, and when: `left` grows with each image left, so the
// smallest is the image left longest ago.
struct ImagePlace {
    workspace::SelectionPlace place;
    std::int64_t left = 0;
};

// An image's linked art folder, and when the editor last wrote to it (nanoseconds since the
// epoch), so that files changed there while the editor was closed are told from its own.
struct ArtFolderLinkSetting {
    std::filesystem::path folder;
    std::int64_t written = 0;
};

// The editor's settings file: the INI file of organisation "tessaloon", application
// "tile-editor" ($XDG_CONFIG_HOME/tessaloon/tile-editor.ini). This type is the only place that
// knows a key's name; each setting has a typed getter and setter here.
class Settings {
public:
    Settings();

    // view/zoom: the factor the whole client area is magnified by, once the user chose one;
    // nothing when unset or not a number.
    std::optional<views::ZoomFactor> zoom() const;
    void set_zoom(views::ZoomFactor zoom);
    // view/show_selection: outlines of the current tile, colour and arrangement, on unless set.
    bool show_selection() const;
    void set_show_selection(bool show);
    // view/show_grid: tile and pixel boundaries over the pictures, off unless set.
    bool show_grid() const;
    void set_show_grid(bool show);
    // view/show_unused: tiles no stored arrangement uses hatched in Tiles, off unless set.
    bool show_unused() const;
    void set_show_unused(bool show);
    // view/paint_in_arrange: a left drag in Arrange paints the block's pixels, off unless set.
    bool paint_in_arrange() const;
    void set_paint_in_arrange(bool paint);

    // draw/tool: the tool of the tile editors, as its word ("pencil", "filled_rectangle");
    // the pencil when unset or not a tool's word.
    workspace::DrawingTool tool() const;
    void set_tool(workspace::DrawingTool tool);

    // save/smallest_streams: saves compress the streams to their smallest, off unless set.
    bool smallest_streams() const;
    void set_smallest_streams(bool smallest);
    // patch/original: the original image patches are exported against, once one was chosen.
    std::optional<std::filesystem::path> patch_original() const;
    void set_patch_original(const std::filesystem::path& original);

    // exchange/folder: the folder the last File → Export wrote into, where the export and
    // import dialogs start.
    std::optional<std::filesystem::path> exchange_folder() const;
    void set_exchange_folder(const std::filesystem::path& folder);

    // save/backups: how many earlier versions a save keeps of the file it replaces, 5 unless
    // set, 0 for none; save/backup_folder: where, when not beside the image.
    int backup_count() const;
    void set_backup_count(int count);
    std::optional<std::filesystem::path> backup_folder() const;
    // An empty path puts the backups beside the image again.
    void set_backup_folder(const std::filesystem::path& folder);
    io::BackupSettings backups() const;

    // run/emulator: the program and arguments Run in Emulator starts, %f for the file; empty
    // until the user names one.
    QString emulator() const;
    void set_emulator(const QString& command);

    // $XDG_STATE_HOME/tessaloon (~/.local/state/tessaloon without it): what the editor keeps
    // for itself, such as recovery files and the files Run in Emulator writes.
    static std::filesystem::path state_folder();

    // Writes pending changes to the file now rather than when the object goes.
    void sync();

    // files/recent: absolute paths of the images last opened or saved, newest first.
    QStringList recent_files() const;
    void set_recent_files(const QStringList& paths);

    // places/<image path>: where the user left off in the image, as "tileset, palette entry,
    // subpalette, left". Nothing for an image without one or with a value that is no place.
    std::optional<ImagePlace> image_place(const QString& image) const;
    void set_image_place(const QString& image, const ImagePlace& place);
    void remove_image_place(const QString& image);
    // The images with a place, each named as image_place and remove_image_place take it.
    QStringList images_with_places() const;

    // links/<image path>: the art folder linked to the image, as "folder, written". Nothing
    // for an image without one or with a value that is no link.
    std::optional<ArtFolderLinkSetting> art_folder_link(const QString& image) const;
    void set_art_folder_link(const QString& image, const ArtFolderLinkSetting& link);
    void remove_art_folder_link(const QString& image);
    // The images with a linked art folder, each named as art_folder_link takes it.
    QStringList images_with_art_folder_links() const;

private:
    QStringList images_in_group(const char* group) const;

    QSettings file_;
};

}  // namespace tessaloon::shell
