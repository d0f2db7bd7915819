#pragma once

#include <cstdint>
#include <span>

namespace tessaloon::rom {

inline constexpr std::int32_t kStreamRejected = -1;

// Expands one compressed stream into output, writing from output[0]. The stream is read
// forward from stream[0] until its end marker; a stream that reaches the end of the span
// without one is rejected. limit (at most output.size()) bounds both the bytes produced
// and the source ranges of the copy commands. Returns the number of bytes produced, or
// kStreamRejected. Bytes beyond those produced keep their previous contents.
std::int32_t decode_stream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output, std::uint32_t limit);

// Why a stream was rejected.
enum class StreamFault : std::uint8_t {
    none,
    unknown_command,           // command code 7
    limit_exceeded,            // a command would produce more bytes than the limit allows
    copy_source_out_of_range,  // a copy reads at or past the limit, or before the output's start
    end_of_input,              // the stream ends inside a command or before its end marker
};

// What the user is told: "unknown command", ...
const char* stream_fault_text(StreamFault fault);

// How decoding runs: the common small commands on the fastest path this processor has, or
// every command through the plain steps that define it, which every processor runs. Both
// give the same result, the same output and the same fault.
enum class DecodePath : std::uint8_t { fastest, plain_steps };

// decode_stream, also telling how many stream bytes it read, end marker included, and for a
// rejected stream why, at the first byte of which command.
struct DecodedStream {
    std::int32_t produced = kStreamRejected;  // as decode_stream returns it
    std::uint32_t stream_length = 0;          // 0 when the stream was rejected
    StreamFault fault = StreamFault::none;
    std::uint32_t fault_offset = 0;  // where the rejected command starts in the stream
};
DecodedStream decode_stream_with_length(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                        std::uint32_t limit, DecodePath path = DecodePath::fastest);

}  // namespace tessaloon::rom
