#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "rom/decoder.hpp"
#include "rom/encoder.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "decompress";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles decompress IN OUT [--offset N] [--limit N]\n"
    "\n"
    "Expands the compressed stream that starts at byte N of the file IN and writes the bytes\n"
    "it produces to OUT, then prints how many there were. The stream may run to the end of IN.\n"
    "An OUT of - is standard output, and the count then goes to standard error.\n"
    "\n"
    "  --offset N   where the stream starts in IN (default 0)\n"
    "  --limit N    the most bytes the stream may produce, at most 65,536 (default 65,536);\n"
    "               a stream that would produce more is refused\n"
    "\n"
    "A stream that cannot be expanded is refused with \"Bad compressed data\" (exit status 1),\n"
    "followed by why and at which command.\n";

constexpr std::string_view kOffsetOption = "--offset";
constexpr std::string_view kLimitOption = "--limit";
constexpr std::array kValueOptions = {kOffsetOption, kLimitOption};

// Copy offsets are 16 bits wide: no stream of the game's format describes more output.
constexpr auto kLargestLimit = static_cast<std::uint32_t>(rom::kMaxEncoderInput);

struct StreamPlace {
    std::uint32_t offset = 0;
    std::uint32_t limit = kLargestLimit;
};

std::optional<StreamPlace> stream_place(const CommandLine& line) {
    StreamPlace place;
    if (const auto text = line.value(kOffsetOption)) {
        const auto offset = parse_number(*text, UINT32_MAX);
        if (!offset) return std::nullopt;
        place.offset = *offset;
    }
    if (const auto text = line.value(kLimitOption)) {
        const auto limit = parse_number(*text, kLargestLimit);
        if (!limit) return std::nullopt;
        place.limit = *limit;
    }
    return place;
}

// The most of IN that the stream can use: every command produces at least one byte from at
// most four (two header bytes and a two-byte copy offset), and the end marker is one more.
std::size_t longest_read(const StreamPlace& place) {
    constexpr std::size_t kMostBytesPerProducedByte = 4;
    constexpr std::size_t kEndMarker = 1;
    return std::size_t{place.offset} + kMostBytesPerProducedByte * place.limit + kEndMarker;
}

}  // namespace

int run_decompress(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = kValueOptions, .switches = {}});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    const auto place = stream_place(line);
    if (!place) {
        return usage_error(kCommand,
                           "--offset takes a number, --limit a number up to 65536 "
                           "(decimal, or hexadecimal after 0x)");
    }
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto input = read_input(in, longest_read(*place));
    if (!input) return kUsageOrFile;
    if (place->offset > input->bytes.size()) {
        return usage_error(kCommand, "offset " + std::to_string(place->offset) + " lies past the end of '" +
                                         in.string() + "' (" + std::to_string(input->bytes.size()) + " bytes)");
    }

    std::vector<std::uint8_t> output(place->limit);
    const rom::DecodedStream decoded =
        rom::decode_stream_with_length(std::span(input->bytes).subspan(place->offset), output, place->limit);
    const std::int32_t produced = decoded.produced;
    if (produced == rom::kStreamRejected) {
        print_error("Bad compressed data: " + std::string(rom::stream_fault_text(decoded.fault)) +
                    ", in the command at stream offset " + std::to_string(decoded.fault_offset) + " (byte " +
                    std::to_string(std::uint64_t{place->offset} + decoded.fault_offset) + " of '" + in.string() + "')");
        return kDataRefused;
    }
    output.resize(static_cast<std::size_t>(produced));
    if (!write_output(out, output)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%d bytes\n", produced);
    return kDone;
}

}  // namespace tessaloon::cli
