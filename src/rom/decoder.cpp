#include "rom/decoder.hpp"

#include <array>
#include <cstddef>
#include <cstring>
#include <limits>

#include "rom/bit_reverse.hpp"
#include "rom/decoder_fast_path.hpp"
#include "rom/stream_format.hpp"

namespace tessaloon::rom {

namespace {

struct Header {
    CommandCode code;
    std::uint32_t length;  // 1..1,024; pairs for a word fill
};

// Commands are mostly a few bytes long, where a call to memcpy or memset would cost more
// than the bytes it moves; these move them in whole words, ending each command with a word
// that overlaps the one before rather than writing past the command's last byte. Bytes
// after it must keep what they held: a later copy may read them.
constexpr std::uint32_t kWord = 8;
constexpr std::uint32_t kBlock = 16;
using Block = std::array<std::uint8_t, kBlock>;

Block block_at(const std::uint8_t* from) {
    Block bytes;
    std::memcpy(bytes.data(), from, kBlock);
    return bytes;
}

// Sixteen bytes of 0xFF, then sixteen of zero: the sixteen from kBlock − n on keep n bytes.
constexpr std::array<std::uint8_t, 2 * kBlock> kLeadingOnes = [] {
    std::array<std::uint8_t, 2 * kBlock> ones{};
    for (std::uint32_t k = 0; k < kBlock; ++k) ones[k] = 0xFF;
    return ones;
}();

// A command of at most one block, where a whole block fits under the limit: the block is
// read, its first length bytes replaced and written back, so the bytes after the command
// keep what they held, with no branch on the length.
void write_first(std::uint8_t* to, const Block& bytes, std::uint32_t length) {
    for (std::uint32_t half = 0; half < kBlock; half += kWord) {
        std::uint64_t kept, replaced, mask;
        std::memcpy(&kept, to + half, kWord);
        std::memcpy(&replaced, bytes.data() + half, kWord);
        std::memcpy(&mask, kLeadingOnes.data() + kBlock - length + half, kWord);
        kept = (replaced & mask) | (kept & ~mask);
        std::memcpy(to + half, &kept, kWord);
    }
}

// Source and destination do not overlap.
void copy_apart(std::uint8_t* to, const std::uint8_t* from, std::uint32_t length) {
    if (length >= kBlock) {
        for (std::uint32_t k = 0; k + kBlock < length; k += kBlock) std::memcpy(to + k, from + k, kBlock);
        std::memcpy(to + length - kBlock, from + length - kBlock, kBlock);
    } else if (length >= kWord) {
        std::memcpy(to, from, kWord);
        std::memcpy(to + length - kWord, from + length - kWord, kWord);
    } else {
        for (std::uint32_t k = 0; k < length; ++k) to[k] = from[k];
    }
}

// A pattern that repeats every one or two bytes, so that a word written at any even
// distance from the start continues it; length is even for a two-byte pattern.
void fill_with(std::uint8_t* to, const Block& pattern, std::uint32_t length) {
    if (length >= kWord) {
        for (std::uint32_t k = 0; k + kWord < length; k += kWord) std::memcpy(to + k, pattern.data(), kWord);
        std::memcpy(to + length - kWord, pattern.data(), kWord);
    } else {
        for (std::uint32_t k = 0; k < length; ++k) to[k] = pattern[k];
    }
}

Block repeated(std::uint8_t first, std::uint8_t second) {
    Block pattern;
    for (std::uint32_t k = 0; k < kBlock; k += 2) {
        pattern[k] = first;
        pattern[k + 1] = second;
    }
    return pattern;
}

// Copy sources are checked against the limit alone, not against what this stream has
// produced: bytes at or past the write position are read as the buffer holds them.
void forward_copy(std::uint8_t* output, std::uint32_t offset, std::uint32_t to, std::uint32_t length) {
    if (offset + length <= to || to + length <= offset) {
        copy_apart(output + to, output + offset, length);
    } else {
        // One move: where source and destination overlap, the source as it stood is copied.
        std::memmove(output + to, output + offset, length);
    }
}

// Each byte is read just before its own write, so a source byte that this command has
// already written is read in its new value.
void bit_reversed_copy(std::uint8_t* output, std::uint32_t offset, std::uint32_t to, std::uint32_t length) {
    for (std::uint32_t k = 0; k < length; ++k) output[to + k] = bit_reversed(output[offset + k]);
}

void backward_copy(std::uint8_t* output, std::uint32_t offset, std::uint32_t to, std::uint32_t length) {
    for (std::uint32_t k = 0; k < length; ++k) output[to + k] = output[offset - k];
}

// The block with the bits of each byte reversed.
Block bit_reversed_block(Block bytes) {
    for (std::uint32_t half = 0; half < kBlock; half += kWord) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + half, kWord);
        word = bit_reversed_bytes(word);
        std::memcpy(bytes.data() + half, &word, kWord);
    }
    return bytes;
}

// The block in reverse order, last byte first.
Block reversed_block(const Block& bytes) {
    Block reversed;
    std::uint64_t first, second;
    std::memcpy(&first, bytes.data(), kWord);
    std::memcpy(&second, bytes.data() + kWord, kWord);
    // A byte swap reverses the order of the bytes in memory whatever the machine's byte order.
    first = __builtin_bswap64(first);
    second = __builtin_bswap64(second);
    std::memcpy(reversed.data(), &second, kWord);
    std::memcpy(reversed.data() + kWord, &first, kWord);
    return reversed;
}

// One stream's decoding. The stream is read forward and never past the end of its span: a
// stream whose end marker lies beyond what is readable is refused rather than followed.
// Every check of a command is made before it writes a byte, so a refused command leaves
// the output as the commands before it left it. The common small commands go the fast
// path; these steps take each command it leaves, and are what every command means.
DecodedStream decode(std::span<const std::uint8_t> stream, std::uint8_t* output, std::uint32_t limit, DecodePath path) {
    DecodeCursor at;
    const bool fast = path == DecodePath::fastest && fast_path_available();
    const auto has = [&](std::size_t count) { return stream.size() - at.read >= count; };
    const auto fits_under_limit = [limit](std::uint64_t end) { return end <= limit; };
    while (true) {
        // Extended headers start the long commands, which the fast path leaves to these steps.
        if (fast && has(1) && stream[at.read] < kFirstExtendedHeaderByte) {
            at = decode_fast_commands(stream, output, limit, at);
        }
        const auto command_start = static_cast<std::uint32_t>(at.read);
        const auto refused = [command_start](StreamFault fault) {
            return DecodedStream{
                .produced = kStreamRejected, .stream_length = 0, .fault = fault, .fault_offset = command_start};
        };
        if (!has(1)) return refused(StreamFault::end_of_input);
        const std::uint8_t first = stream[at.read++];
        if (first == kEndMarker) {
            return {static_cast<std::int32_t>(at.produced), static_cast<std::uint32_t>(at.read)};
        }
        Header header{static_cast<CommandCode>(first >> 5), (first & 0x1Fu) + 1};
        if (first >= kFirstExtendedHeaderByte) {
            if (!has(1)) return refused(StreamFault::end_of_input);
            header = {static_cast<CommandCode>((first >> 2) & 0x07u), ((first & 0x03u) << 8 | stream[at.read++]) + 1};
        }
        const std::uint32_t length = header.length;
        if (!fits_under_limit(std::uint64_t{at.produced} + length)) return refused(StreamFault::limit_exceeded);
        std::uint8_t* const to = output + at.produced;
        const bool in_one_block = length <= kBlock && at.produced + kBlock <= limit;
        switch (header.code) {
        case CommandCode::literal:
            if (!has(length)) return refused(StreamFault::end_of_input);
            if (in_one_block && has(kBlock)) {
                write_first(to, block_at(stream.data() + at.read), length);
            } else {
                copy_apart(to, stream.data() + at.read, length);
            }
            at.read += length;
            at.produced += length;
            continue;
        case CommandCode::byte_fill:
            if (!has(1)) return refused(StreamFault::end_of_input);
            if (in_one_block) {
                write_first(to, repeated(stream[at.read], stream[at.read]), length);
            } else {
                fill_with(to, repeated(stream[at.read], stream[at.read]), length);
            }
            at.read += 1;
            at.produced += length;
            continue;
        case CommandCode::word_fill:
            if (!fits_under_limit(std::uint64_t{at.produced} + 2 * length)) {
                return refused(StreamFault::limit_exceeded);
            }
            if (!has(2)) return refused(StreamFault::end_of_input);
            fill_with(to, repeated(stream[at.read], stream[at.read + 1]), 2 * length);
            at.read += 2;
            at.produced += 2 * length;
            continue;
        case CommandCode::increasing_fill:
            if (!has(1)) return refused(StreamFault::end_of_input);
            for (std::uint32_t k = 0; k < length; ++k) to[k] = static_cast<std::uint8_t>(stream[at.read] + k);
            at.read += 1;
            at.produced += length;
            continue;
        case CommandCode::invalid: return refused(StreamFault::unknown_command);
        case CommandCode::forward_copy:
        case CommandCode::bit_reversed_copy:
        case CommandCode::backward_copy: break;
        }

        if (!has(2)) return refused(StreamFault::end_of_input);
        const std::uint32_t offset = std::uint32_t{stream[at.read]} << 8 | stream[at.read + 1];
        at.read += 2;
        if (offset >= limit) return refused(StreamFault::copy_source_out_of_range);
        if (header.code == CommandCode::backward_copy) {
            if (length > offset + 1) return refused(StreamFault::copy_source_out_of_range);
            // A source that starts before the destination reads only bytes before it.
            if (in_one_block && offset < at.produced && offset >= kBlock - 1) {
                write_first(to, reversed_block(block_at(output + offset - (kBlock - 1))), length);
            } else {
                backward_copy(output, offset, at.produced, length);
            }
        } else {
            if (!fits_under_limit(std::uint64_t{offset} + length)) {
                return refused(StreamFault::copy_source_out_of_range);
            }
            const bool source_block_fits = in_one_block && offset + kBlock <= limit;
            if (header.code == CommandCode::forward_copy) {
                if (source_block_fits) {
                    // One block read before it is written: the source as it stood, overlap or not.
                    write_first(to, block_at(output + offset), length);
                } else {
                    forward_copy(output, offset, at.produced, length);
                }
            } else if (source_block_fits && (offset + length <= at.produced || at.produced + length <= offset)) {
                // A source wholly apart from the destination reads nothing this copy writes, so
                // it may be read first, as one block.
                write_first(to, bit_reversed_block(block_at(output + offset)), length);
            } else {
                bit_reversed_copy(output, offset, at.produced, length);
            }
        }
        at.produced += length;
    }
}

}  // namespace

DecodedStream decode_stream_with_length(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                        std::uint32_t limit, DecodePath path) {
    // A limit the output cannot hold, or a count the result cannot carry, is refused.
    constexpr auto kMaxResult = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    if (limit > output.size() || limit > kMaxResult) return {.fault = StreamFault::limit_exceeded};
    return decode(stream, output.data(), limit, path);
}

const char* stream_fault_text(StreamFault fault) {
    switch (fault) {
    case StreamFault::none: return "no fault";
    case StreamFault::unknown_command: return "unknown command";
    case StreamFault::limit_exceeded: return "the stream produces more bytes than the limit allows";
    case StreamFault::copy_source_out_of_range: return "copy source out of range";
    case StreamFault::end_of_input: return "the stream ends before its end marker";
    }
    return "unknown fault";
}

std::int32_t decode_stream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output, std::uint32_t limit) {
    return decode_stream_with_length(stream, output, limit).produced;
}

}  // namespace tessaloon::rom
