#include "shell/document_title.hpp"

#include "shell/window_texts.hpp"

namespace tessaloon::shell {

namespace {

QString file_name(const std::filesystem::path& file) { return QString::fromStdString(file.filename().string()); }

}  // namespace

QString document_title(const std::optional<std::filesystem::path>& file) {
    if (!file) return kMainWindowTitle;
    return file_name(*file) + QString::fromUtf8("[*] \u2014 ") + kMainWindowTitle;
}

QString save_to_current_file_text(const std::optional<std::filesystem::path>& file) {
    if (!file) return "Save to Current File";
    // A name with an ampersand would otherwise lose it to the access-key markup.
    return "Save to " + file_name(*file).replace('&', "&&");
}

}  // namespace tessaloon::shell
