/*
 * Finds a compressed stream inside a larger file, expands it and writes the result. The start
 * comes from a file offset or a game address, which stream_start turns into an offset; together
 * with the output limit it decides how much of the file is read. The start is then checked against
 * the bytes read, the decoder runs from there, and output is written only if the whole stream was
 * accepted. A start past the end gets a longer message, since a game address given as an offset is
 * an easy mistake.
 */
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/file_offsets.hpp"
#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "text/number_text.hpp"
#include "workspace/image_file.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "decompress";
constexpr std::string_view kDescription =
    "Expands the compressed stream that starts at byte N of the file IN, or at the game's\n"
    "address A in the ROM image IN, and writes the bytes it produces to OUT, then prints how\n"
    "many there were. The stream may run to the end of IN. An OUT of - is standard output, and\n"
    "the count then goes to standard error. 'tessaloon-tiles info' lists both places of every\n"
    "tileset's streams.\n";
constexpr std::string_view kNotes =
    "A stream that cannot be expanded is refused with \"Bad compressed data\" (exit status 1),\n"
    "followed by why and at which command.\n";

// Both ends are inclusive: 0xC00000 and 0xFFFFFF are addresses, 0xBFFFFF is not.
constexpr std::uint32_t kFirstAddress = 0xC00000;
constexpr std::uint32_t kLastAddress = 0xFFFFFF;

// Copy offsets are 16 bits wide: no stream of the game's format describes more output.
constexpr auto kLargestLimit = static_cast<std::uint32_t>(rom::kMaxEncoderInput);

constexpr std::string_view kStreamStart = "stream start";
constexpr Option kOffset =
    number_option("--offset", "N", kAnyNumber, "where the stream starts in IN (default 0)", kStreamStart);
constexpr Option kAddress = number_option("--address", "A", kLastAddress,
                                          "the game's address of the stream (0xC00000..0xFFFFFF), as the\n"
                                          "game's tables hold it; IN is taken as an image with its copier\n"
                                          "header unless its length is a headerless image's",
                                          kStreamStart);
constexpr Option kLimit = number_option("--limit", "N", kLargestLimit,
                                        "the most bytes the stream may produce, at most 65,536 (default\n"
                                        "65,536); a stream that would produce more is refused");
constexpr std::array kOptions = {kOffset, kAddress, kLimit};

// Where the stream starts, counted from the file's first byte, and the most bytes it may produce.
struct StreamPlace {
    std::uint32_t offset = 0;
    std::uint32_t limit = kLargestLimit;
};

// Serves two purposes: it checks a number given as an address, and it spots a number given as an
// offset that was probably meant as an address.
bool looks_like_an_address(std::uint32_t number) { return number >= kFirstAddress && number <= kLastAddress; }

// The form a file of this length holds an image in; a file that cannot be measured is left to
// the read that follows to report.
rom::ImageForm form_of_file(const std::filesystem::path& path) {
    // The error_code overload reports a failure here instead of throwing; length 0 then stands in
    // for the unknown one.
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    return workspace::image_form_of_length(error ? 0 : length);
}

// Where the stream starts in the file; nothing, reported, for an address outside the image.
std::optional<std::uint32_t> stream_start(const CommandLine& line, const std::filesystem::path& in) {
    // An address takes precedence, and the offset is looked at only without one. With neither, the
    // stream starts at byte 0.
    const auto address = line.number(kAddress);
    if (!address) return line.number(kOffset).value_or(0);
    // The range is tested before the conversion, so file_offset_of is asked only about addresses
    // from 0xC00000 to 0xFFFFFF. A number outside them and an address it cannot place end in the
    // same message.
    const auto offset =
        looks_like_an_address(*address) ? file_offset_of(rom::HiromAddress{*address}, form_of_file(in)) : std::nullopt;
    if (!offset) {
        usage_error(kCommand, "address " + hex_text(*address) +
                                  " lies outside the image, whose addresses run from 0xC00000 to 0xFFFFFF");
    }
    return offset;
}

// Where the file ends, and what a number that looks like an address stands for in it.
std::string past_the_end_text(const std::filesystem::path& in, std::uint32_t offset, std::size_t file_bytes) {
    std::string text = "offset " + std::to_string(offset) + " lies past the end of '" + in.string() + "' (" +
                       with_thousands(file_bytes) + " bytes";
    // An empty file has no largest offset, and file_bytes - 1 would wrap around to a huge number.
    // A file of 1,000 bytes gives 999.
    if (file_bytes != 0) text += "; the largest offset is " + std::to_string(file_bytes - 1);
    text += ")";
    if (!looks_like_an_address(offset)) return text;
    // The image form comes from the length already in hand, so the file is not measured again. The
    // hint is added only if the address maps to an offset, and it says so when that offset is past
    // the end as well.
    const auto mapped = file_offset_of(rom::HiromAddress{offset}, workspace::image_form_of_length(file_bytes));
    if (!mapped) return text;
    return text + ". " + hex_text(offset) + " looks like a game address: it is at offset " + std::to_string(*mapped) +
           " (" + hex_text(*mapped) + ") of the image" + (*mapped >= file_bytes ? ", past the end too" : "") +
           "; give it with --address " + hex_text(offset);
}

// The most of IN that the stream can use: every command produces at least one byte from at
// most four (two header bytes and a two-byte copy offset), and the end marker is one more.
std::size_t longest_read(const StreamPlace& place) {
    constexpr std::size_t kMostBytesPerProducedByte = 4;
    constexpr std::size_t kEndMarker = 1;
    // Offset 100 with limit 10 gives 100 + 4 * 10 + 1 = 141 bytes. The sum is done in std::size_t,
    // as a 32-bit one could wrap for a large offset.
    return std::size_t{place.offset} + kMostBytesPerProducedByte * place.limit + kEndMarker;
}

int run_decompress(const CommandLine& line) {
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);
    // The start must be known before the file is read, because the length of the read depends on
    // it.
    const auto start = stream_start(line, in);
    if (!start) return kUsageOrFile;
    const StreamPlace place{.offset = *start, .limit = line.number(kLimit).value_or(kLargestLimit)};

    // Whether the file goes on beyond this length is not checked: a stream within the limit cannot
    // reach those bytes, and a stream in the middle of an image is the usual case.
    const auto input = read_input(in, longest_read(place));
    if (!input) return kUsageOrFile;
    // subspan needs an offset no greater than the size; an equal one gives the decoder an empty
    // span. The read asks for more than place.offset bytes, so when fewer came back the file ended
    // there, and the size passed to the message is the file's true length.
    if (place.offset > input->bytes.size())
        return usage_error(kCommand, past_the_end_text(in, place.offset, input->bytes.size()));

    std::vector<std::uint8_t> output(place.limit);
    const rom::DecodedStream decoded =
        rom::decode_stream_with_length(std::span(input->bytes).subspan(place.offset), output, place.limit);
    // Signed, because a rejected stream is told by a special value in place of a count. That value
    // must be ruled out before the cast to an unsigned size below.
    const std::int32_t produced = decoded.produced;
    if (produced == rom::kStreamRejected) {
        // The decoder counts from the start of the stream, so the place in the file is added for
        // the reader: a fault at stream offset 10 of a stream at 512 is byte 522. The sum is 64
        // bits wide and cannot wrap. OUT is not written in this case.
        print_error("Bad compressed data: " + std::string(rom::stream_fault_text(decoded.fault)) +
                    ", in the command at stream offset " + std::to_string(decoded.fault_offset) + " (byte " +
                    std::to_string(std::uint64_t{place.offset} + decoded.fault_offset) + " of '" + in.string() + "')");
        return kDataRefused;
    }
    // The buffer was made as large as the limit; only the bytes produced are kept for writing.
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
