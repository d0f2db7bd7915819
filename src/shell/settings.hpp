#pragma once

#include <QSettings>
#include <QStringList>

namespace tessaloon::shell {

// The editor's settings file: the INI file of organisation "tessaloon", application
// "tile-editor" ($XDG_CONFIG_HOME/tessaloon/tile-editor.ini). This type is the only place that
// knows a key's name; each setting has a typed getter and setter here.
class Settings {
public:
    Settings();

    // Writes pending changes to the file now rather than when the object goes.
    void sync();

    // files/recent: absolute paths of the images last opened or saved, newest first.
    QStringList recent_files() const;
    void set_recent_files(const QStringList& paths);

private:
    QSettings file_;
};

}  // namespace tessaloon::shell
