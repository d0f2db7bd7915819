#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/replacing_file_writer.hpp"
#include "text/result.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

// What a recovery file holds: the image as the next save would write it, or, when the edits do
// not fit a save with the usual streams, the open image with the workspace's decoded data, so
// that nothing is lost either way.
enum class RecoveryContent : std::uint8_t { image_as_saved = 1, image_and_workspace = 2 };

// What a recovery file tells before its contents.
struct RecoveryHeader {
    std::filesystem::path original;  // the image whose unsaved changes it keeps
    long process = 0;                // the editor that wrote it
    RecoveryContent content = RecoveryContent::image_as_saved;
};

// Where a recovery file is made: kept from one write to the next, so that a write allocates
// nothing once the first has run. Not to be shared between threads.
struct RecoveryScratch {
    std::unique_ptr<EditorState> copy = std::make_unique<EditorState>();
    std::vector<std::uint8_t> bytes;
};

// The whole recovery file for the state, whose image belongs to `original`, in scratch.bytes.
void build_recovery_file(const EditorState& state, const std::filesystem::path& original, long process,
                         RecoveryScratch& scratch);
// The same with scratch of its own.
std::vector<std::uint8_t> recovery_file_bytes(const EditorState& state, const std::filesystem::path& original,
                                              long process);

// Writes the recovery file whole, replacing the one before: what the editor does every half
// minute while changes are unsaved.
io::FileWriteResult write_recovery_file(const EditorState& state, const std::filesystem::path& original,
                                        const std::filesystem::path& file, long process, RecoveryScratch& scratch);

// The header at the start of a recovery file; nothing when the bytes are no recovery file.
std::optional<RecoveryHeader> read_recovery_header(std::span<const std::uint8_t> file);

// The most a recovery file's header takes, so that reading that many bytes is enough to see it.
inline constexpr std::size_t kLongestRecoveryHeader = 8192;

// Puts what the recovery file holds into the state, as Open would put an image there, with its
// changes marked unsaved. A file that is no recovery file, or whose image is refused, leaves the
// state as it was, and says why in words.
Status<> restore_recovery(EditorState& state, std::span<const std::uint8_t> file);

// The recovery file's name for an image: its whole path, with '/' and '%' written as %2F and
// %25, so that no two images share one; a path too long for a name keeps its end and gains a
// hash of the whole.
std::string recovery_file_name(const std::filesystem::path& image);

}  // namespace tessaloon::workspace
