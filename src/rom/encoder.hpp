#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tessaloon::rom {

// Copy offsets are 16 bits wide, so no stream may describe more input than this.
inline constexpr std::size_t kMaxEncoderInput = 65536;

// The longest stream that n input bytes can produce, end marker included.
constexpr std::size_t max_encoded_size(std::size_t n) { return n + n / 36 + 3; }

// Whether an encoder may be given buffers of these sizes: no more input than copy offsets
// reach, and room in the output for the longest stream that input could give.
constexpr bool encodable(std::size_t input_size, std::size_t output_size) {
    return input_size <= kMaxEncoderInput && output_size >= max_encoded_size(input_size);
}

// Compresses byte buffers into the game's stream format: greedy and first-fit, byte for
// byte the stream the format's reference steps produce. Holds its search tables so that
// encoding allocates nothing; create one and reuse it.
// Thread rules: an encoder is not to be shared, since encode() rewrites its tables; threads
// that encode side by side each have their own (EncodingPool). Different encoders never
// share anything and may run at once.
class StreamEncoder {
public:
    StreamEncoder();
    ~StreamEncoder();
    StreamEncoder(const StreamEncoder&) = delete;
    StreamEncoder& operator=(const StreamEncoder&) = delete;

    // Returns the number of bytes written, end marker included. Requires
    // encodable(input.size(), output.size()); a call that breaks it stops the program rather
    // than write outside the output.
    std::size_t encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace tessaloon::rom
