#pragma once

#include <filesystem>
#include <optional>

#include <QString>

namespace tessaloon::shell {

// "<file name>[*] — Tessaloon Tile Editor" once an image is open, the plain title before. The
// "[*]" is where the window shows its modified mark.
QString document_title(const std::optional<std::filesystem::path>& file);

// "Save to <file name>", or what the item says before an image is open.
QString save_to_current_file_text(const std::optional<std::filesystem::path>& file);

}  // namespace tessaloon::shell
