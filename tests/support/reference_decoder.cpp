/*
 * Decodes a compressed stream into `output` one command at a time until the 0xFF end byte or a
 * fault. Each turn reads a header into a code and a length, checks the length against the limit,
 * then checks and reads the operands before it writes. The order of these checks is part of the
 * result, since it decides which fault is reported. Bytes written by earlier commands stay in
 * `output` after a fault.
 */
#include "support/reference_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "rom/bit_reverse.hpp"

namespace tessaloon::testing {

using rom::DecodedStream;
using rom::StreamFault;

DecodedStream reference_decode(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                               std::uint32_t limit) {
    // The second test keeps `produced` within the std::int32_t that carries it in the result.
    if (limit > output.size() || limit > std::uint32_t{std::numeric_limits<std::int32_t>::max()}) {
        return {.fault = StreamFault::limit_exceeded};
    }
    std::size_t read = 0;
    std::uint64_t produced = 0;
    std::uint32_t command_start = 0;
    const auto refused = [&](StreamFault fault) {
        return DecodedStream{
            .produced = rom::kStreamRejected, .stream_length = 0, .fault = fault, .fault_offset = command_start};
    };
    const auto left = [&] { return stream.size() - read; };

    while (true) {
        // A fault is reported at its command's first byte, not at the byte where reading stopped.
        command_start = static_cast<std::uint32_t>(read);
        if (left() < 1) return refused(StreamFault::end_of_input);
        const std::uint8_t first = stream[read++];
        // Must be tested before the header is split, or it would pass for a long header. The end
        // byte counts in stream_length.
        if (first == 0xFF) {
            return {.produced = static_cast<std::int32_t>(produced), .stream_length = static_cast<std::uint32_t>(read)};
        }
        std::uint32_t code = first >> 5;
        std::uint64_t length = (first & 0x1Fu) + 1;
        // A long header has its code in bits 2..4 and a ten-bit length less one: 0xE5 0x2C is code
        // 1, length 256 + 44 + 1 = 301. The short 0x43 is code 2, length 4.
        if (first >= 0xE0) {
            if (left() < 1) return refused(StreamFault::end_of_input);
            code = (first >> 2) & 0x07u;
            length = ((first & 0x03u) << 8 | stream[read++]) + 1;
        }
        if (produced + length > limit) return refused(StreamFault::limit_exceeded);
        // Only the long headers 0xFC..0xFE lead here, as a short header with code 7 would itself
        // be 0xE0 or more.
        if (code == 7) return refused(StreamFault::unknown_command);

        if (code == 0) {
            if (left() < length) return refused(StreamFault::end_of_input);
            for (std::uint64_t k = 0; k < length; ++k) output[produced + k] = stream[read++];
        } else if (code == 1 || code == 3) {
            if (left() < 1) return refused(StreamFault::end_of_input);
            const std::uint8_t value = stream[read++];
            // Step 0 repeats the value; step 1 counts up and wraps: 0xFE, 0xFF, 0x00.
            const std::uint8_t step = code == 3 ? 1 : 0;
            for (std::uint64_t k = 0; k < length; ++k)
                output[produced + k] = static_cast<std::uint8_t>(value + step * k);
        } else if (code == 2) {
            // The length counts pairs here, so the limit test above covered only half the bytes.
            if (produced + 2 * length > limit) return refused(StreamFault::limit_exceeded);
            if (left() < 2) return refused(StreamFault::end_of_input);
            const std::uint8_t pair[2] = {stream[read], stream[read + 1]};
            read += 2;
            for (std::uint64_t k = 0; k < 2 * length; ++k) output[produced + k] = pair[k % 2];
            length *= 2;
        } else {
            if (left() < 2) return refused(StreamFault::end_of_input);
            // The offset is high byte first and counts from the start of the output: 0x01 0x20 is
            // 288.
            const std::uint64_t offset = std::uint64_t{stream[read]} << 8 | stream[read + 1];
            read += 2;
            // Compared with the limit, not with `produced`: a source may lie where this stream has
            // not written yet, and then gives what the buffer held.
            if (offset >= limit) return refused(StreamFault::copy_source_out_of_range);
            if (code == 4 || code == 5) {
                if (offset + length > limit) return refused(StreamFault::copy_source_out_of_range);
            } else if (length > offset + 1) {
                // Code 6 reads downwards to offset - length + 1, so offset 4 allows at most 5
                // bytes.
                return refused(StreamFault::copy_source_out_of_range);
            }
            if (code == 4) {
                // One move: the source as it stood before the command.
                const std::vector<std::uint8_t> source(output.begin() + static_cast<std::ptrdiff_t>(offset),
                                                       output.begin() + static_cast<std::ptrdiff_t>(offset + length));
                for (std::uint64_t k = 0; k < length; ++k) output[produced + k] = source[k];
            } else if (code == 5) {
                // Goes byte by byte, so an overlapping source yields bytes this same command has
                // just written. Code 6 below does likewise.
                for (std::uint64_t k = 0; k < length; ++k) output[produced + k] = rom::bit_reversed(output[offset + k]);
            } else {
                for (std::uint64_t k = 0; k < length; ++k) output[produced + k] = output[offset - k];
            }
        }
        produced += length;
    }
}

}  // namespace tessaloon::testing
