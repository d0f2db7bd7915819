#include "shell/messages.hpp"

#include <cstring>

#include "version.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kSavedCaption = "Saved";
constexpr const char* kAboutCaption = "About";
constexpr const char* kAboutTitleLine = "Tessaloon Tile Editor";
constexpr const char* kAboutDescriptionLine =
    "Paints the tiles, arrangements, palettes and properties of the game's map tilesets.";

// The failure's own text, then the file and the reason where there is one.
QString with_file_detail(const std::string& text, const std::filesystem::path& path, const std::string& reason) {
    QString message = QString::fromStdString(text);
    if (!reason.empty()) {
        message += '\n' + QString::fromStdString(path.string()) + '\n' + QString::fromLocal8Bit(reason.c_str());
    }
    return message;
}

}  // namespace

Message open_failure(const workspace::OpenResult& result, const std::filesystem::path& path) {
    return {{},
            with_file_detail(workspace::open_failure_message(result), path, workspace::open_failure_reason(result))};
}

Message save_report(const workspace::SaveResult& result, const std::filesystem::path& path) {
    const std::string text = workspace::save_result_message(result, path);
    switch (result.outcome) {
    case workspace::SaveOutcome::saved: return {kSavedCaption, QString::fromStdString(text)};
    case workspace::SaveOutcome::cannot_create:
        return {{}, with_file_detail(text, path, std::strerror(result.system_error))};
    case workspace::SaveOutcome::write_failed:
    case workspace::SaveOutcome::streams_do_not_fit:
    case workspace::SaveOutcome::properties_do_not_fit: break;
    }
    return {{}, QString::fromStdString(text)};
}

Message recent_file_gone(const std::filesystem::path& path) {
    return {{},
            QString::fromStdString(path.string()) +
                "\nThe file is no longer there, so it has been taken off the recent files."};
}

Message nothing_to_undo() { return {{}, "Nothing to undo"}; }

Message about_box() {
    return {kAboutCaption, QString("%1\nVersion %2\n%3").arg(kAboutTitleLine, kVersion, kAboutDescriptionLine)};
}

}  // namespace tessaloon::shell
