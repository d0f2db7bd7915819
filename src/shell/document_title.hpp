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

// Where the window's image came from: nothing before the first open, the file it was opened
// from or last saved to, an original with a patch applied, or a backup, neither of which is in
// a file of its own until Save... names one.
using ImageOrigin = std::variant<std::monostate, std::filesystem::path, PatchedImageName, RestoredBackup>;

// "<file name>[*] — Tessaloon Tile Editor" for an image of a file, "<original name> + <patch
// name> (not saved)[*] — Tessaloon Tile Editor" for a patched one, "<file name> as of <time> (not
// saved)[*] — Tessaloon Tile Editor" for a backup, the plain title before. The
// "[*]" is where the window shows its modified mark.
QString document_title(const ImageOrigin& origin);

// "Save to <file name>", or what the item says while the image has no file.
QString save_to_current_file_text(const std::optional<std::filesystem::path>& file);

}  // namespace tessaloon::shell
