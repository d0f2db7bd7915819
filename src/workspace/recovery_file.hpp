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

// The image whose unsaved changes a recovery file keeps: the file it belongs to, or, for an
// image without a file of its own (opened with a patch, restored from a backup), the name the
// window gave it ("cave.smc + hack.bps") and no file.
struct RecoveredImage {
    std::filesystem::path file;
    std::string name;

    RecoveredImage(std::filesystem::path image) : file(std::move(image)) {}
    static RecoveredImage without_file(std::string name);
    bool has_file() const { return !file.empty(); }
    friend bool operator==(const RecoveredImage&, const RecoveredImage&) = default;
};

// What a recovery file tells before its contents.
struct RecoveryHeader {
    std::filesystem::path original;  // the image's file; empty for an image without one
    std::string name;                // for an image without a file, its name
    long process = 0;                // the editor that wrote it
    RecoveryContent content = RecoveryContent::image_as_saved;
};

// Where a recovery file is made: kept from one write to the next, so that a write allocates
// nothing once the first has run. Not to be shared between threads.
struct RecoveryScratch {
    std::unique_ptr<EditorState> copy = std::make_unique<EditorState>();
    std::vector<std::uint8_t> bytes;
};

// The whole recovery file for the state, whose image is `original`, in scratch.bytes.
void build_recovery_file(const EditorState& state, const RecoveredImage& original, long process,
                         RecoveryScratch& scratch);
// The same with scratch of its own.
std::vector<std::uint8_t> recovery_file_bytes(const EditorState& state, const RecoveredImage& original, long process);

// Writes the recovery file whole, replacing the one before: what the editor does every half
// minute while changes are unsaved.
io::FileWriteResult write_recovery_file(const EditorState& state, const RecoveredImage& original,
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
// The name for an image without a file: after the editor that has it open ("unsaved-image-4242"),
// which has one such image at a time, so that the name stays the same from write to write and
// no other editor's file takes its place.
std::string unsaved_image_recovery_file_name(long process);

}  // namespace tessaloon::workspace
