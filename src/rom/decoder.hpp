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

// decode_stream, also telling how many stream bytes it read, end marker included.
struct DecodedStream {
    std::int32_t produced = kStreamRejected;  // as decode_stream returns it
    std::uint32_t stream_length = 0;          // 0 when the stream was rejected
};
DecodedStream decode_stream_with_length(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                        std::uint32_t limit);

}  // namespace tessaloon::rom
