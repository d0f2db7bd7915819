/*
 * Opens a ROM image into a fresh editor state and turns each way of failing into a printed message
 * and an exit status. Callers test the state: null means the reason has already been printed.
 */
#include "cli/opened_image.hpp"

#include <string>

#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::cli {

OpenedImage open_image(const std::filesystem::path& path) {
    auto state = std::make_unique<workspace::EditorState>();
    const workspace::OpenResult result = workspace::open_rom_image(*state, path);
    const std::string message = workspace::open_failure_message(result);
    switch (result.outcome) {
    // Ownership leaves this function only here; on the other paths the state is freed on return.
    case workspace::OpenOutcome::loaded: return {std::move(state), kDone};
    case workspace::OpenOutcome::cannot_open:
        print_error("Could not open " + path.string() + ": " + workspace::open_failure_reason(result) + ".");
        return {nullptr, kUsageOrFile};
    case workspace::OpenOutcome::bad_stream:
        print_error("'" + path.string() + "': " + message + ": " + result.stream_fault);
        return {nullptr, kDataRefused};
    case workspace::OpenOutcome::damaged_table:
        print_error("'" + path.string() + "': " + message);
        return {nullptr, kDataRefused};
    }
    // Reached only if the outcome is none of the cases above; it counts as refused data.
    return {nullptr, kDataRefused};
}

}  // namespace tessaloon::cli
