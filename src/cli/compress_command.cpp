/*
 * Reads a file of limited size, encodes it as one compressed stream and writes that stream out.
 * One switch picks between two encoders that fill the same kind of buffer and return the length
 * used, so the rest of the path is shared. The report is printed only once the output has been
 * written.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "rom/encoder.hpp"
#include "rom/smallest_encoder.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Compresses the whole of the file IN, at most 65,536 bytes, into one stream in the game's\n"
    "format, end marker included, and writes the stream to OUT. An OUT of - is standard output,\n"
    "and the report then goes to standard error.\n";

constexpr Option kSmallest = switch_option("--smallest",
                                           "write the shortest stream the format allows, which takes some\n"
                                           "milliseconds more; by default the stream is the one the editor's\n"
                                           "saves write");
constexpr std::array kOptions = {kSmallest};

// Both encoders write into the caller's buffer and return how many bytes they used; the buffer
// must already have room for the worst case.
std::size_t encode(std::span<const std::uint8_t> input, bool smallest, std::span<std::uint8_t> stream) {
    if (smallest) return rom::SmallestStreamEncoder().encode(input, stream);
    return rom::StreamEncoder().encode(input, stream);
}

int run_compress(const CommandLine& line) {
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto input = read_input(in, rom::kMaxEncoderInput);
    if (!input) return kUsageOrFile;
    // A file of exactly 65,536 bytes passes. A longer one was read without trouble, so it counts
    // as refused data (status 1) and not as a file error (status 2).
    if (input->longer) {
        print_error("'" + in.string() + "' holds more than 65,536 bytes; a stream can hold no more");
        return kDataRefused;
    }

    // Sized for the worst case, as the length is known only after encoding; the resize below cuts
    // off the unused tail, which would otherwise be written to OUT.
    std::vector<std::uint8_t> stream(rom::max_encoded_size(input->bytes.size()));
    const std::size_t length = encode(input->bytes, line.has(kSmallest), stream);
    stream.resize(length);
    if (!write_output(out, stream)) return kUsageOrFile;
    std::fprintf(report_stream(out), "Compressed %zu bytes into %zu\n", input->bytes.size(), length);
    return kDone;
}

}  // namespace

const Command kCompressCommand = {
    .name = "compress",
    .operands = "IN OUT",
    .count = OperandCount::exactly(2),
    .summary = "compress a file of at most 65,536 bytes into a stream",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_compress,
    .subcommands = {},
};

}  // namespace tessaloon::cli
