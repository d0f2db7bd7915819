/*
 * Reads command inputs and writes command outputs, turning failures into messages on the way. The
 * read and write functions print the message themselves and return nothing or false, while the
 * text functions only build it. An output named "-" is recognised in one place, which decides the
 * write target, the failure text and the report's stream alike.
 */
#include "cli/command_files.hpp"

#include <cerrno>
#include <cstring>

#include "cli/diagnostics.hpp"

namespace tessaloon::cli {

bool names_standard_output(const std::filesystem::path& out) { return out == "-"; }

std::string read_failure_text(const std::filesystem::path& in, const Error& error) {
    if (error.system_error == ENOMEM) return "not enough memory to read '" + in.string() + "'";
    return "Could not open " + in.string() + ": " + error.message + ".";
}

std::optional<io::FileContents> read_input(const std::filesystem::path& in, std::size_t most) {
    Result<io::FileContents> input = io::read_file(in, most);
    if (!input) {
        print_error(read_failure_text(in, input.error()));
        return std::nullopt;
    }
    return std::move(*input);
}

std::string output_failure_text(const std::filesystem::path& out, const io::FileWriteResult& result) {
    // A step that fails for want of memory before the target is replaced leaves it untouched.
    const bool before_replacing =
        result.failed_step == io::WriteStep::create || result.failed_step == io::WriteStep::replace;
    // Running out of memory at another step falls through to the general texts, because "nothing
    // was written" may not hold there.
    if (result.system_error == ENOMEM && before_replacing) {
        return "not enough memory to save '" + out.string() + "'; nothing was written";
    }
    if (names_standard_output(out)) {
        return std::string("Could not write to standard output: ") + std::strerror(result.system_error) + ".";
    }
    return io::write_failure_text(out, result);
}

bool write_output(const std::filesystem::path& out, std::span<const std::uint8_t> bytes) {
    const io::FileWriteResult written =
        names_standard_output(out) ? io::replace_file(io::StandardOutput{}, bytes) : io::replace_file(out, bytes);
    if (!written.written()) print_error(output_failure_text(out, written));
    return written.written();
}

// Keeps the report out of the output bytes when both would go to standard output.
std::FILE* report_stream(const std::filesystem::path& out) { return names_standard_output(out) ? stderr : stdout; }

}  // namespace tessaloon::cli
