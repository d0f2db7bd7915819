#pragma once

#include <filesystem>
#include <optional>
#include <variant>

#include <QString>

namespace tessaloon::shell {

// The original image and the patch Open with Patch applied to it.
struct PatchedImageName {
    std::filesystem::path original;
    std::filesystem::path patch;
};

// A backup File → Restore Backup opened: the image it was kept of, and when.
struct RestoredBackup {
    std::filesystem::path image;
    QString time;
};

// An image without a file of its own whose unsaved changes were recovered after the editor
// quit unexpectedly, with the name it had then ("cave.smc + hack.bps").
struct RecoveredUnsavedImage {
    QString name;
};

// Where the window's image came from: nothing before the first open, the file it was opened
// from or last saved to, an original with a patch applied, a backup, or the recovered changes
// of one of those, none of which is in a file of its own until Save... names one.
using ImageOrigin =
    std::variant<std::monostate, std::filesystem::path, PatchedImageName, RestoredBackup, RecoveredUnsavedImage>;

// How the title names an image without a file of its own: "<original name> + <patch name>",
// "<file name> as of <time>" or the recovered image's name; empty for any other.
QString unsaved_image_name(const ImageOrigin& origin);

// "<file name>[*] — Tessaloon Tile Editor" for an image of a file, "<unsaved image name> (not
// saved)[*] — Tessaloon Tile Editor" for one without, the plain title before. The "[*]" is
// where the window shows its modified mark.
QString document_title(const ImageOrigin& origin);

// "Save to <file name>", or what the item says while the image has no file.
QString save_to_current_file_text(const std::optional<std::filesystem::path>& file);

}  // namespace tessaloon::shell
