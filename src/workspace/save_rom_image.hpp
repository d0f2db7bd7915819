#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "io/backups.hpp"
#include "io/replacing_file_writer.hpp"
#include "rom/address.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/foreign_bytes.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::workspace {

enum class SaveOutcome {
    saved,
    cannot_create,          // "wb"
    write_failed,           // writing, flushing or closing the file failed
    streams_do_not_fit,     // the relocation area is too small for the flagged streams
    properties_do_not_fit,  // blocks and lists overflow the property bank
    foreign_data            // the streams would overwrite bytes the image's tables do not reach
};

// What a save does beyond storing the workspace.
struct SaveOptions {
    StreamCompression compression = StreamCompression::greedy;
    // Whether bytes of the relocation area that the image's own tables do not reach may be
    // overwritten; a save that would overwrite them is refused otherwise.
    bool overwrite_foreign = false;
    // The versions of a replaced file to keep; none unless asked for.
    io::BackupSettings backups;
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::saved;
    rom::FileOffset store_end;                         // after the last stored stream
    int system_error = 0;                              // errno for cannot_create and write_failed
    std::uint32_t overflow_bytes = 0;                  // how far the data that does not fit runs over
    io::WriteStep failed_step = io::WriteStep::none;   // for write_failed
    io::TargetKind target = io::TargetKind::new_file;  // what the save found at the path
    // As the store planned them: what the streams took with each encoder that ran, 0 for one
    // that did not, and whether the save stored the smallest streams because the greedy ones
    // did not fit.
    std::uint32_t greedy_stream_bytes = 0;
    std::uint32_t smallest_stream_bytes = 0;
    bool fell_back_to_smallest = false;
    // The streams relocated, and how many of them in their smallest form.
    int streams = 0;
    int smallest_streams = 0;
    // The streams written back in place.
    InPlaceWrites in_place;

    // For a save, what the report tells beneath the stored range.
    std::array<bool, kTilesetCount> graphics_stored{};
    std::array<bool, kTilesetCount> arrangements_stored{};
    std::uint32_t property_bank_bytes = 0;
    int distinct_property_blocks = 0;

    // The foreign bytes the streams overwrote, or would have overwritten for foreign_data.
    ForeignBytes foreign;
    // Why no backup of the replaced file could be kept, when one was asked for: errno, or 0.
    int backup_error = 0;
};

// Stores the workspace into the ROM image and writes the whole image to path. Nothing is
// written anywhere when the data does not fit, not even once the streams are compressed to
// their smallest, or when it would overwrite foreign bytes that the options do not allow to
// overwrite; the file on disk is replaced only whole.
SaveResult save_rom_image(EditorState& state, const std::filesystem::path& path, const SaveOptions& options);
SaveResult save_rom_image(EditorState& state, const std::filesystem::path& path,
                          StreamCompression compression = StreamCompression::greedy);
// The same into standard output, which is written in place.
SaveResult save_rom_image(EditorState& state, io::StandardOutput, const SaveOptions& options);
SaveResult save_rom_image(EditorState& state, io::StandardOutput,
                          StreamCompression compression = StreamCompression::greedy);

// "Stored from 3A0200 to %06X" for a save, with the lines of saved_report beneath it and,
// where it happened, that foreign bytes were overwritten or that no backup could be kept;
// otherwise the failure's text: "wb" for a file that cannot be created, and "Could not save
// PATH: REASON. The file on disk is unchanged." when writing it failed.
std::string save_result_message(const SaveResult& result, const std::filesystem::path& path);

}  // namespace tessaloon::workspace
