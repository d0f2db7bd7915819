/*
 * Makes the window's title and the Save item's text from where the image came from. document_title
 * settles a saved file and the empty start itself and leaves the other origins to
 * unsaved_image_name.
 */
#include "shell/document_title.hpp"

#include "shell/window_texts.hpp"

namespace tessaloon::shell {

namespace {

// Drops the folder: "/roms/cave.smc" gives "cave.smc".
QString file_name(const std::filesystem::path& file) { return QString::fromStdString(file.filename().string()); }

QString with_mark_and_program(const QString& name) {
    return name + QString::fromUtf8("[*] \u2014 ") + kMainWindowTitle;
}

}  // namespace

QString unsaved_image_name(const ImageOrigin& origin) {
    if (const auto* patched = std::get_if<PatchedImageName>(&origin)) {
        return file_name(patched->original) + " + " + file_name(patched->patch);
    }
    if (const auto* backup = std::get_if<RestoredBackup>(&origin))
        return file_name(backup->image) + " as of " + backup->time;
    if (const auto* recovered = std::get_if<RecoveredUnsavedImage>(&origin)) return recovered->name;
    // A saved file and the empty start end here; document_title has dealt with both before it asks
    // for this name.
    return {};
}

QString document_title(const ImageOrigin& origin) {
    if (const auto* file = std::get_if<std::filesystem::path>(&origin)) return with_mark_and_program(file_name(*file));
    if (std::holds_alternative<std::monostate>(origin)) return kMainWindowTitle;
    return with_mark_and_program(unsaved_image_name(origin) + " (not saved)");
}

QString save_to_current_file_text(const std::optional<std::filesystem::path>& file) {
    // Without a file there is no name to show, so the item keeps a general text.
    if (!file) return "Save to Current File";
    // A name with an ampersand would otherwise lose it to the access-key markup.
    return "Save to " + file_name(*file).replace('&', "&&");
}

}  // namespace tessaloon::shell
