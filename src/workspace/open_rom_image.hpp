#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "text/result.hpp"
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
    // Why the file could not be read, for cannot_open: the system's reason and errno, or that
    // it is not a regular file.
    Error read_failure;
    // How many bytes of the file were read (at most the image's capacity), and whether the
    // file is longer than that.
    std::uint32_t bytes_read = 0;
    bool file_longer = false;
    rom::ImageForm form = rom::ImageForm::with_header;
    // Filled in by open_rom_image for damaged_table: which table, and which entry.
    std::string damage;
    // Filled in for bad_stream: which stream, why and where, e.g. "graphics stream of tileset 5:
    // copy source out of range, in the command at stream offset 1234".
    std::string stream_fault;
};

OpenResult open_rom_image(EditorState& state, const std::filesystem::path& path);
// The same from the bytes of a file already in memory.
OpenResult open_rom_image(EditorState& state, std::span<const std::uint8_t> file);

// The text the user sees for a failed open ("rb", "Bad compressed data", ...). A refused file
// whose length is none an image can have gets a second line saying so.
std::string open_failure_message(const OpenResult& result);

// Why the file could not be read, for a cannot_open result: the system's reason, or that it
// is not a regular file.
std::string open_failure_reason(const OpenResult& result);

}  // namespace tessaloon::workspace
