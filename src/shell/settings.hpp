#pragma once

#include <filesystem>
#include <optional>

#include <QSettings>
#include <QStringList>

#include "views/zoom.hpp"

namespace tessaloon::shell {

// The editor's settings file: the INI file of organisation "tessaloon", application
// "tile-editor" ($XDG_CONFIG_HOME/tessaloon/tile-editor.ini). This type is the only place that
// knows a key's name; each setting has a typed getter and setter here.
class Settings {
public:
    Settings();

    // view/zoom: the factor the whole client area is magnified by, 1 unless set.
    views::ZoomFactor zoom() const;
    void set_zoom(views::ZoomFactor zoom);
    // view/show_selection: outlines of the current tile, colour and arrangement, on unless set.
    bool show_selection() const;
    void set_show_selection(bool show);
    // view/show_grid: tile and pixel boundaries over the pictures, off unless set.
    bool show_grid() const;
    void set_show_grid(bool show);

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

    // Writes pending changes to the file now rather than when the object goes.
    void sync();

    // files/recent: absolute paths of the images last opened or saved, newest first.
    QStringList recent_files() const;
    void set_recent_files(const QStringList& paths);

private:
    QSettings file_;
};

}  // namespace tessaloon::shell
