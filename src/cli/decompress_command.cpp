#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "rom/decoder.hpp"
#include "rom/encoder.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "decompress";
constexpr std::string_view kDescription =
    "Expands the compressed stream that starts at byte N of the file IN and writes the bytes\n"
    "it produces to OUT, then prints how many there were. The stream may run to the end of IN.\n"
    "An OUT of - is standard output, and the count then goes to standard error.\n";
constexpr std::string_view kNotes =
    "A stream that cannot be expanded is refused with \"Bad compressed data\" (exit status 1),\n"
    "followed by why and at which command.\n";

// Copy offsets are 16 bits wide: no stream of the game's format describes more output.
constexpr auto kLargestLimit = static_cast<std::uint32_t>(rom::kMaxEncoderInput);

constexpr Option kOffset = number_option("--offset", "N", kAnyNumber, "where the stream starts in IN (default 0)");
constexpr Option kLimit = number_option("--limit", "N", kLargestLimit,
                                        "the most bytes the stream may produce, at most 65,536 (default\n"
                                        "65,536); a stream that would produce more is refused");
constexpr std::array kOptions = {kOffset, kLimit};

struct StreamPlace {
    std::uint32_t offset = 0;
    std::uint32_t limit = kLargestLimit;
};

StreamPlace stream_place(const CommandLine& line) {
    return {.offset = line.number(kOffset).value_or(0), .limit = line.number(kLimit).value_or(kLargestLimit)};
}

// The most of IN that the stream can use: every command produces at least one byte from at
// most four (two header bytes and a two-byte copy offset), and the end marker is one more.
std::size_t longest_read(const StreamPlace& place) {
    constexpr std::size_t kMostBytesPerProducedByte = 4;
    constexpr std::size_t kEndMarker = 1;
    return std::size_t{place.offset} + kMostBytesPerProducedByte * place.limit + kEndMarker;
}

int run_decompress(const CommandLine& line) {
    const StreamPlace place = stream_place(line);
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto input = read_input(in, longest_read(place));
    if (!input) return kUsageOrFile;
    if (place.offset > input->bytes.size()) {
        return usage_error(kCommand, "offset " + std::to_string(place.offset) + " lies past the end of '" +
                                         in.string() + "' (" + std::to_string(input->bytes.size()) + " bytes)");
    }

    std::vector<std::uint8_t> output(place.limit);
    const rom::DecodedStream decoded =
        rom::decode_stream_with_length(std::span(input->bytes).subspan(place.offset), output, place.limit);
    const std::int32_t produced = decoded.produced;
    if (produced == rom::kStreamRejected) {
        print_error("Bad compressed data: " + std::string(rom::stream_fault_text(decoded.fault)) +
                    ", in the command at stream offset " + std::to_string(decoded.fault_offset) + " (byte " +
                    std::to_string(std::uint64_t{place.offset} + decoded.fault_offset) + " of '" + in.string() + "')");
        return kDataRefused;
    }
    output.resize(static_cast<std::size_t>(produced));
    if (!write_output(out, output)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%d bytes\n", produced);
    return kDone;
}

}  // namespace

const Command kDecompressCommand = {
    .name = kCommand,
    .operands = "IN OUT",
    .count = OperandCount::exactly(2),
    .summary = "expand a compressed stream found in a file",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_decompress,
    .subcommands = {},
};

}  // namespace tessaloon::cli
