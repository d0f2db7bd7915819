#include "workspace/save_rom_image.hpp"

#include <cinttypes>
#include <cstdio>

#include "rom/game_tables.hpp"
#include "workspace/store_workspace.hpp"

namespace tessaloon::workspace {

namespace {

SaveResult refused(const StorePlan& plan) {
    SaveResult result;
    result.outcome = plan.outcome == StoreOutcome::streams_do_not_fit ? SaveOutcome::streams_do_not_fit
                                                                      : SaveOutcome::properties_do_not_fit;
    result.store_end = plan.store_end();
    result.overflow_bytes = plan.overflow_bytes;
    return result;
}

SaveResult write_failed(const io::FileWriteResult& written) {
    SaveResult result;
    result.outcome =
        written.failed_step == io::WriteStep::create ? SaveOutcome::cannot_create : SaveOutcome::write_failed;
    result.system_error = written.system_error;
    result.failed_step = written.failed_step;
    return result;
}

SaveResult saved(const StorePlan& plan) {
    SaveResult result;
    result.store_end = plan.store_end();
    return result;
}

const char* step_text(io::WriteStep step) {
    switch (step) {
    case io::WriteStep::none:
    case io::WriteStep::create: return "creating the file";
    case io::WriteStep::write: return "writing the image";
    case io::WriteStep::flush: return "flushing the image to the disk";
    case io::WriteStep::close: return "closing the file";
    case io::WriteStep::permissions: return "keeping the file's permissions";
    case io::WriteStep::replace: return "replacing the old file";
    }
    return "writing the file";
}

template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

SaveResult save_rom_image(EditorState& state, const std::filesystem::path& path) {
    const StorePlan plan = plan_store(state);
    if (plan.outcome != StoreOutcome::fits) return refused(plan);

    // The file is created before the image changes, so a folder that cannot be written leaves
    // the image as it was.
    io::ReplacingFileWriter writer;
    if (const auto created = writer.begin(path); !created.written()) return write_failed(created);

    apply_store(state);
    if (const auto written = writer.commit(state.image.bytes()); !written.written()) return write_failed(written);

    state.undo_history.mark_saved();
    state.note_changes();
    return saved(plan);
}

std::string save_result_message(const SaveResult& result) {
    switch (result.outcome) {
    case SaveOutcome::saved:
        return formatted("Stored from %06" PRIX32 " to %06" PRIX32, rom::kRelocationAreaStart.value,
                         result.store_end.value - 1);
    case SaveOutcome::cannot_create: return "wb";
    case SaveOutcome::write_failed:
        return formatted("The image could not be saved: %s failed. The file on disk is unchanged.",
                         step_text(result.failed_step));
    case SaveOutcome::streams_do_not_fit:
        return formatted("The changed tilesets do not fit into the relocation area: they need %" PRIu32
                         " bytes more than its %" PRIu32 ". Nothing was saved.",
                         result.overflow_bytes, rom::kRelocationAreaSize);
    case SaveOutcome::properties_do_not_fit:
        return formatted("The property blocks and lists do not fit into the property bank: they need %" PRIu32
                         " bytes more than its %" PRIu32 ". Nothing was saved.",
                         result.overflow_bytes, rom::kPropertyBankSize);
    }
    return {};
}

}  // namespace tessaloon::workspace
