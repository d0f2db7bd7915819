/*
 * Words what the editor tells the user: the boxes after opens, saves and refused pastes, the
 * status bar's lines and the names of the Undo and Redo items. The functions show nothing and keep
 * nothing; each turns a result or a few values into a Message, a Question or a QString for the
 * caller to display. Failures carry an empty caption, while a successful save and the About box
 * have one of their own. Texts that the workspace already words are taken from there and only
 * extended with the file and the system's reason.
 */
#include "shell/messages.hpp"

#include <cmath>
#include <cstring>

#include "rom/game_tables.hpp"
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
        // The reason may be the system's own text, in the encoding of the locale, so it is
        // converted with fromLocal8Bit, while the other parts are read as UTF-8.
        message += '\n' + QString::fromStdString(path.string()) + '\n' + QString::fromLocal8Bit(reason.c_str());
    }
    return message;
}

}  // namespace

// An empty open_failure_reason leaves the path out too, so an image that was read but rejected is
// reported by its message alone.
Message open_failure(const workspace::OpenResult& result, const std::filesystem::path& path) {
    return {{},
            with_file_detail(workspace::open_failure_message(result), path, workspace::open_failure_reason(result))};
}

Message save_report(const workspace::SaveResult& result, const std::filesystem::path& path) {
    const std::string text = workspace::save_result_message(result, path);
    // There is no default case, so that the compiler's switch warnings point here when an outcome
    // is added. The failures that break share the return below, which shows the workspace's text
    // without file detail.
    switch (result.outcome) {
    case workspace::SaveOutcome::saved: return {kSavedCaption, QString::fromStdString(text)};
    case workspace::SaveOutcome::cannot_create:
        // system_error is read for this outcome only. strerror's buffer may be overwritten by a
        // later call, but the text is copied into a std::string as it is passed on.
        return {{}, with_file_detail(text, path, std::strerror(result.system_error))};
    case workspace::SaveOutcome::write_failed:
    case workspace::SaveOutcome::foreign_data:
    case workspace::SaveOutcome::streams_do_not_fit:
    case workspace::SaveOutcome::properties_do_not_fit: break;
    }
    return {{}, QString::fromStdString(text)};
}

// The first term covers every failure, so the other four matter only to a save that succeeded, and
// one of them is enough: outcome saved with in_place.count 1 and backup_error 0 still gives true.
bool save_needs_a_box(const workspace::SaveResult& result) {
    return result.outcome != workspace::SaveOutcome::saved || result.fell_back_to_smallest ||
           result.in_place.count > 0 || result.foreign.found() || result.backup_error != 0;
}

// go_ahead is the only entry in the list of answers, beside Cancel, so getting any answer at all
// means the user agreed.
Question overwrite_foreign_question(const workspace::ForeignBytes& foreign, const QString& go_ahead) {
    return {{}, QString::fromStdString(workspace::foreign_bytes_question(foreign)), {go_ahead}, "Cancel", true};
}

// store_end is the offset just past the last stored byte, so the line shows the byte before it: a
// store_end of 3A7D16 reads "to 3A7D15". `used` is unsigned, so store_end must not lie below the
// start of the area.
QString saved_status(const workspace::SaveResult& result, const std::filesystem::path& path) {
    const std::uint32_t used = result.store_end - rom::kRelocationAreaStart;
    // Six hexadecimal digits, filled with zeros on the left and in capitals: 0x200 becomes
    // "000200".
    const auto offset_text = [](std::uint32_t offset) {
        return QString("%1").arg(offset, 6, 16, QChar('0')).toUpper();
    };
    return QString("Saved %1: stored from %2 to %3; %4 % of the relocation area")
        .arg(QString::fromStdString(path.filename().string()), offset_text(rom::kRelocationAreaStart.value),
             offset_text(result.store_end.value - 1))
        .arg(std::lround(100.0 * used / rom::kRelocationAreaSize));
}

Message no_backups(const std::filesystem::path& image, const std::filesystem::path& folder) {
    return {{},
            QString::fromStdString("There are no backups of " + image.filename().string() + " in " + folder.string() +
                                   ". A save keeps the file it replaces there while Preferences keep backups.")};
}

Message recent_file_gone(const std::filesystem::path& path) {
    return {{},
            QString::fromStdString(path.string()) +
                "\nThe file is no longer there, so it has been taken off the recent files."};
}

// A string_view need not end in a zero byte, so its length is passed along with its data. No name
// at all gives the bare verb, without a trailing space.
QString history_item_text(const QString& verb, std::optional<std::string_view> next) {
    if (!next) return verb;
    return verb + ' ' + QString::fromUtf8(next->data(), static_cast<qsizetype>(next->size()));
}

Message nothing_to_paste() {
    return {{},
            "Nothing to paste: the clipboard holds no tile. Copy tiles, or copy an image of 8 × 8 tiles in another "
            "program."};
}

Message no_arrangement_to_paste() {
    return {{}, "Nothing to paste: no arrangement has been copied. Click Arrangements or Arrange and copy one first."};
}

// The multiple of 8 and the 256 × 128 limit are written into the text rather than taken from
// constants, so they have to be changed together with the check that refuses the paste.
Message paste_refused_size(int width, int height) {
    return {{},
            QString("The image on the clipboard is %1 × %2 pixels; tiles paste from an image whose width and height "
                    "are multiples of 8, up to 256 × 128. Nothing was pasted.")
                .arg(width)
                .arg(height)};
}

// The row and column are printed as they come, with no 1 added, so the numbers count from wherever
// the caller's do.
Message paste_refused_colour(workspace::CellPosition pixel, int subpalette) {
    return {{},
            QString("The image on the clipboard has a colour at row %1, column %2 that is not in subpalette %3. "
                    "Choose the subpalette the tile was drawn with, or redraw it in its colours. Nothing was pasted.")
                .arg(pixel.row)
                .arg(pixel.column)
                .arg(subpalette)};
}

QString paste_clipped_status() { return "Pasted what fits: the tiles past the edge of the sheet were left out"; }

Message about_box() {
    return {kAboutCaption, QString("%1\nVersion %2\n%3").arg(kAboutTitleLine, kVersion, kAboutDescriptionLine)};
}

}  // namespace tessaloon::shell
