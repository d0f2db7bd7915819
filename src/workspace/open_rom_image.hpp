#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

enum class OpenOutcome {
    loaded,
    cannot_open,   // the file could not be read: "rb"
    bad_stream,    // a compressed stream was refused: "Bad compressed data"
    damaged_table  // a table points outside the image or names what cannot be
};

// What Open did. Anything but `loaded` left the editor state exactly as it was.
struct OpenResult {
    OpenOutcome outcome = OpenOutcome::loaded;
    int system_error = 0;  // errno when the file could not be read
    // Filled in by open_rom_image for damaged_table: which table, and which entry.
    std::string damage;
};

OpenResult open_rom_image(EditorState& state, const std::filesystem::path& path);

// Opens an image that exists only in memory, such as an original with a patch applied, exactly
// as open_rom_image opens a file of these bytes.
OpenResult open_rom_image_bytes(EditorState& state, std::span<const std::uint8_t> file);

// The text the user sees for a failed open ("rb", "Bad compressed data", ...).
std::string open_failure_message(const OpenResult& result);

}  // namespace tessaloon::workspace
