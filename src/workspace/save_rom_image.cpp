/*
 * Saves the workspace as a ROM image and words the outcome for the user. save_into plans the
 * store, refuses what does not fit or would overwrite foreign bytes, opens the output, and only
 * then changes the image in memory and commits it. Each way out fills a SaveResult through its own
 * helper, all of them starting from the plan's shared facts. save_result_message later builds its
 * text from that result and the path, so whatever a message needs has to be copied into the result
 * first.
 */
#include "workspace/save_rom_image.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "rom/game_tables.hpp"
#include "workspace/image_as_saved.hpp"
#include "workspace/save_report.hpp"
#include "workspace/store_workspace.hpp"

namespace tessaloon::workspace {

namespace {

// The plan's facts that every result carries.
SaveResult planned(const StorePlan& plan) {
    SaveResult result;
    result.greedy_stream_bytes = plan.greedy_stream_bytes;
    result.smallest_stream_bytes = plan.smallest_stream_bytes;
    result.fell_back_to_smallest = plan.fell_back_to_smallest;
    result.streams = plan.streams;
    result.smallest_streams = plan.smallest_streams;
    result.in_place = plan.in_place;
    return result;
}

// Only for a plan whose outcome is not `fits`: anything other than streams that do not fit is
// reported as properties that do not fit.
SaveResult refused(const StorePlan& plan) {
    SaveResult result = planned(plan);
    result.outcome = plan.outcome == StoreOutcome::streams_do_not_fit ? SaveOutcome::streams_do_not_fit
                                                                      : SaveOutcome::properties_do_not_fit;
    result.store_end = plan.store_end();
    result.overflow_bytes = plan.overflow_bytes;
    return result;
}

// Serves both a failed begin and a failed commit; the failed step alone decides which of the two
// outcomes the caller sees.
SaveResult write_failed(const StorePlan& plan, const io::FileWriteResult& written) {
    SaveResult result = planned(plan);
    result.outcome =
        written.failed_step == io::WriteStep::create ? SaveOutcome::cannot_create : SaveOutcome::write_failed;
    result.system_error = written.system_error;
    result.failed_step = written.failed_step;
    result.target = written.target;
    return result;
}

SaveResult foreign_refused(const StorePlan& plan, const ForeignBytes& foreign) {
    SaveResult result = planned(plan);
    result.outcome = SaveOutcome::foreign_data;
    result.store_end = plan.store_end();
    result.foreign = foreign;
    return result;
}

// Built last, after the store and the commit. The modified flags are read here, so the report
// names a tileset only if its flag is still set at that point.
SaveResult saved(const StorePlan& plan, const Workspace& workspace, const ForeignBytes& foreign,
                 const io::KeptBackup& backup) {
    SaveResult result = planned(plan);
    result.foreign = foreign;
    result.backup_error = backup.system_error;
    result.store_end = plan.store_end();
    for (std::size_t t = 0; t < workspace.tilesets.size(); ++t) {
        result.graphics_stored[t] = workspace.tilesets[t].graphics_modified;
        result.arrangements_stored[t] = workspace.tilesets[t].arrangements_modified;
    }
    result.property_bank_bytes = plan.property_bank_bytes;
    result.distinct_property_blocks = plan.distinct_property_blocks;
    return result;
}

// Values go through C varargs, so pass plain numbers or C strings, never a std::string or a
// FileOffset itself. Text beyond 255 characters is cut off, which is why longer or open-ended
// parts are appended by the callers.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string saved_message(const SaveResult& result) {
    // store_end is exclusive while the message names the last byte written: an end of 3A0300 is
    // shown as 3A02FF.
    std::string text = formatted("Stored from %06" PRIX32 " to %06" PRIX32, rom::kRelocationAreaStart.value,
                                 result.store_end.value - 1);
    // The wording depends on how many streams changed form: 5 of 5 reads "The streams were", 2 of
    // 5 reads "The longest 2 of the 5 streams were".
    if (result.fell_back_to_smallest) {
        text += result.smallest_streams == result.streams
                    ? std::string("\nThe streams were")
                    : formatted("\nThe longest %d of the %d streams were", result.smallest_streams, result.streams);
        text += formatted(" compressed to their smallest: as usual they would have taken %" PRIu32
                          " bytes, more than the relocation area's %" PRIu32 ".",
                          result.greedy_stream_bytes, rom::kRelocationAreaSize);
    }
    text += saved_report(result);
    if (result.foreign.found()) {
        text +=
            "\nThe save overwrote " + foreign_bytes_place(result.foreign) + " that no table of the image pointed to.";
    }
    // A missing backup does not make the save fail; it only adds this line to the success message.
    if (result.backup_error != 0) {
        text +=
            std::string("\nNo backup of the replaced file could be kept: ") + std::strerror(result.backup_error) + ".";
    }
    return text;
}

std::string streams_do_not_fit_message(const SaveResult& result) {
    std::string text = formatted("The changed tilesets do not fit into the relocation area: they need %" PRIu32
                                 " bytes more than its %" PRIu32 ".",
                                 result.overflow_bytes, rom::kRelocationAreaSize);
    // A greedy size of 0 means that the greedy encoder did not run because the smallest form was
    // asked for, so there is only one size to tell.
    if (result.greedy_stream_bytes != 0) {
        text += formatted(" Their streams take %" PRIu32 " bytes, and %" PRIu32 " compressed to their smallest.",
                          result.greedy_stream_bytes, result.smallest_stream_bytes);
    } else {
        text += formatted(" Their streams take %" PRIu32 " bytes compressed to their smallest.",
                          result.smallest_stream_bytes);
    }
    return text + " Nothing was saved.";
}

// The backups' folder is a path to build: with no memory for it the save is refused before
// the image changes, and the writer's temporary goes with it.
bool keep_backups(io::ReplacingFileWriter& writer, const std::filesystem::path& path,
                  const io::BackupSettings& backups) {
    if (backups.keep <= 0) return true;
    try {
        writer.keep_backups(io::backup_folder(path, backups), backups.keep);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Standard output replaces no file, so there is nothing to back up. The overload lets save_into
// treat both targets alike.
bool keep_backups(io::ReplacingFileWriter&, io::StandardOutput, const io::BackupSettings&) { return true; }

// Where the image goes: a path or standard output.
template <typename Target>
SaveResult save_into(EditorState& state, const Target& target, const SaveOptions& options) {
    // Both refusals below come before the writer exists, so they leave the output and the image
    // untouched.
    const StorePlan plan = plan_store(state, options.compression);
    if (plan.outcome != StoreOutcome::fits) return refused(plan);
    const ForeignBytes foreign = foreign_bytes_overwritten(state, plan);
    if (foreign.found() && !options.overwrite_foreign) return foreign_refused(plan, foreign);

    // The file is created before the image changes, so a folder that cannot be written leaves
    // the image as it was.
    io::ReplacingFileWriter writer;
    const io::FileWriteResult created = writer.begin(target);
    if (!created.written()) return write_failed(plan, created);
    if (!keep_backups(writer, target, options.backups)) {
        // Running out of memory here is reported as a failure to create, with ENOMEM as its
        // reason, because the image has not been changed yet.
        return write_failed(plan,
                            {.failed_step = io::WriteStep::create, .system_error = ENOMEM, .target = created.target});
    }

    // Has to precede the commit, which writes the bytes of the image itself. A failed commit
    // returns before mark_saved, so the undo history does not take the state for saved.
    apply_store(state);
    if (const auto written = writer.commit(state.image.file_bytes(state.image_form)); !written.written())
        return write_failed(plan, written);

    state.undo_history.mark_saved();
    state.note_changes();
    return saved(plan, state.workspace, foreign, writer.backup());
}

}  // namespace

SaveResult save_rom_image(EditorState& state, const std::filesystem::path& path, const SaveOptions& options) {
    return save_into(state, path, options);
}

// Shorthand that lets the caller choose only the compression: foreign bytes lead to a refusal and
// no backups are requested.
SaveResult save_rom_image(EditorState& state, const std::filesystem::path& path, StreamCompression compression) {
    return save_into(state, path, SaveOptions{.compression = compression, .overwrite_foreign = false, .backups = {}});
}

SaveResult save_rom_image(EditorState& state, io::StandardOutput standard_output, const SaveOptions& options) {
    return save_into(state, standard_output, options);
}

SaveResult save_rom_image(EditorState& state, io::StandardOutput standard_output, StreamCompression compression) {
    return save_into(state, standard_output,
                     SaveOptions{.compression = compression, .overwrite_foreign = false, .backups = {}});
}

std::string save_result_message(const SaveResult& result, const std::filesystem::path& path) {
    switch (result.outcome) {
    case SaveOutcome::saved: return saved_message(result);
    case SaveOutcome::cannot_create: return "wb";
    case SaveOutcome::write_failed:
        // Puts the writer's result together again from the three fields that write_failed copied
        // out of it.
        return io::write_failure_text(
            path, {.failed_step = result.failed_step, .system_error = result.system_error, .target = result.target});
    case SaveOutcome::streams_do_not_fit: return streams_do_not_fit_message(result);
    case SaveOutcome::properties_do_not_fit:
        return formatted("The property blocks and lists do not fit into the property bank: they need %" PRIu32
                         " bytes more than its %" PRIu32 ". Nothing was saved.",
                         result.overflow_bytes, rom::kPropertyBankSize);
    case SaveOutcome::foreign_data:
        return "The save would overwrite " + foreign_bytes_place(result.foreign) +
               " that no table of this image points to (another tool's data, or streams of an older save?). "
               "Nothing was saved.";
    }
    // Reached only by a value outside the enumeration, as every named outcome returns above.
    return {};
}

}  // namespace tessaloon::workspace
