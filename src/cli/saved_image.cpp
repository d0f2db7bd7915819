#include "cli/saved_image.hpp"

#include <cstdio>
#include <string>

#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/file_io.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::cli {

namespace {

int report_save_failure(const std::filesystem::path& out, const workspace::SaveResult& result) {
    const std::string message = workspace::save_result_message(result);
    switch (result.outcome) {
    case workspace::SaveOutcome::cannot_create:
    case workspace::SaveOutcome::write_failed:
        print_error(message + ": cannot write " + file_error(out, result.system_error));
        return kUsageOrFile;
    case workspace::SaveOutcome::saved:
    case workspace::SaveOutcome::streams_do_not_fit:
    case workspace::SaveOutcome::properties_do_not_fit: break;
    }
    print_error(message);
    return kDataRefused;
}

}  // namespace

int save_image_and_report(workspace::EditorState& state, const std::filesystem::path& out) {
    const workspace::SaveResult result = workspace::save_rom_image(state, out);
    if (result.outcome != workspace::SaveOutcome::saved) return report_save_failure(out, result);
    std::printf("%s\n", workspace::save_result_message(result).c_str());
    return kDone;
}

}  // namespace tessaloon::cli
