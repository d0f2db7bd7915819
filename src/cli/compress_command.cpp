#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "rom/encoder.hpp"
#include "rom/smallest_encoder.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "compress";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles compress IN OUT [--smallest]\n"
    "\n"
    "Compresses the whole of the file IN, at most 65,536 bytes, into one stream in the game's\n"
    "format, end marker included, and writes the stream to OUT. An OUT of - is standard output,\n"
    "and the report then goes to standard error.\n"
    "\n"
    "  --smallest   write the shortest stream the format allows, which takes some milliseconds\n"
    "               more; by default the stream is the one the editor's saves write\n";

constexpr std::string_view kSmallestOption = "--smallest";
constexpr std::array kSwitches = {kSmallestOption};

std::size_t encode(std::span<const std::uint8_t> input, bool smallest, std::span<std::uint8_t> stream) {
    if (smallest) return rom::SmallestStreamEncoder().encode(input, stream);
    return rom::StreamEncoder().encode(input, stream);
}

}  // namespace

int run_compress(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = {}, .switches = kSwitches});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);

    const auto input = read_input(in, rom::kMaxEncoderInput);
    if (!input) return kUsageOrFile;
    if (input->result.longer) {
        print_error("'" + in.string() + "' holds more than 65,536 bytes; a stream can hold no more");
        return kDataRefused;
    }

    std::vector<std::uint8_t> stream(rom::max_encoded_size(input->bytes.size()));
    const std::size_t length = encode(input->bytes, line.has_switch(kSmallestOption), stream);
    stream.resize(length);
    if (!write_output(out, stream)) return kUsageOrFile;
    std::fprintf(report_stream(out), "Compressed %zu bytes into %zu\n", input->bytes.size(), length);
    return kDone;
}

}  // namespace tessaloon::cli
