/*
 * Runs the last step of the commands that save an image: it builds the save's options from the
 * command line, saves to a file or to standard output, and turns the result into a message and an
 * exit status. save_image_and_report drives this; a result other than saved goes to
 * report_save_failure, which chooses the status, and a good one to print_save_report. The outcome
 * is settled before anything is printed, so trouble with the report does not change it.
 */
#include "cli/saved_image.hpp"

#include <cstdio>
#include <new>
#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::cli {

namespace {

// Sorts failures into two statuses: a file that could not be created or written gives
// kUsageOrFile, with the failed step and system error in the text, while data the save refuses
// gives kDataRefused.
int report_save_failure(const std::filesystem::path& out, const workspace::SaveResult& result) {
    switch (result.outcome) {
    case workspace::SaveOutcome::cannot_create:
    case workspace::SaveOutcome::write_failed:
        print_error(output_failure_text(
            out, {.failed_step = result.failed_step, .system_error = result.system_error, .target = result.target}));
        return kUsageOrFile;
    case workspace::SaveOutcome::foreign_data:
        print_error(workspace::save_result_message(result, out) + " Give " + std::string(kOverwriteForeignOption.name) +
                    " to overwrite them.");
        return kDataRefused;
    // The caller sends saved elsewhere; it is listed to keep the switch complete without a
    // default.
    case workspace::SaveOutcome::saved:
    case workspace::SaveOutcome::streams_do_not_fit:
    case workspace::SaveOutcome::properties_do_not_fit: break;
    }
    print_error(workspace::save_result_message(result, out));
    return kDataRefused;
}

// The image is saved by now: a report there is no memory to write says so in words that need
// none, and the save still counts as done.
void print_save_report(const std::filesystem::path& out, const workspace::SaveResult& result) {
    std::FILE* const stream = report_stream(out);
    try {
        std::fprintf(stream, "%s\n", workspace::save_result_message(result, out).c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("Saved; there was not enough memory left to write the save's report.\n", stream);
    }
}

}  // namespace

workspace::SaveOptions save_options(const CommandLine& line, workspace::StreamCompression compression) {
    // Without --backups the count becomes 0, which keeps none.
    return {.compression = compression,
            .overwrite_foreign = line.has(kOverwriteForeignOption),
            .backups = {.keep = static_cast<int>(line.number(kBackupsOption).value_or(0)), .folder = {}}};
}

int save_image_and_report(workspace::EditorState& state, const std::filesystem::path& out,
                          const workspace::SaveOptions& options) {
    // The type of the second argument chooses the destination, so both saves run with the same
    // state and options.
    const workspace::SaveResult result = names_standard_output(out)
                                             ? workspace::save_rom_image(state, io::StandardOutput{}, options)
                                             : workspace::save_rom_image(state, out, options);
    if (result.outcome != workspace::SaveOutcome::saved) return report_save_failure(out, result);
    print_save_report(out, result);
    return kDone;
}

}  // namespace tessaloon::cli
