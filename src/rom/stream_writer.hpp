#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "rom/stream_format.hpp"

namespace tessaloon::rom {

// Writes commands into a caller's area that has room for them; both encoders write through it.
class StreamWriter {
public:
    explicit StreamWriter(std::span<std::uint8_t> output) : output_(output) {}

    // The one-byte header for lengths up to 32, the two-byte one for longer commands.
    void header(std::uint32_t length, CommandCode code) {
        const auto code_bits = static_cast<std::uint32_t>(code);
        const std::uint32_t stored = length - 1;
        if (length <= kMaxShortHeaderLength) {
            byte(static_cast<std::uint8_t>(code_bits << 5 | stored));
        } else {
            byte(static_cast<std::uint8_t>(kFirstExtendedHeaderByte | code_bits << 2 | stored >> 8));
            byte(static_cast<std::uint8_t>(stored & 0xFF));
        }
    }

    void byte(std::uint8_t value) { output_[written_++] = value; }

    // A copy's source offset: high byte first.
    void offset(std::uint32_t source) {
        byte(static_cast<std::uint8_t>(source >> 8));
        byte(static_cast<std::uint8_t>(source & 0xFF));
    }

    void literal(std::span<const std::uint8_t> bytes) {
        header(static_cast<std::uint32_t>(bytes.size()), CommandCode::literal);
        std::memcpy(output_.data() + written_, bytes.data(), bytes.size());
        written_ += bytes.size();
    }

    // The end marker; returns the stream's length.
    std::size_t finish() {
        byte(kEndMarker);
        return written_;
    }

private:
    std::span<std::uint8_t> output_;
    std::size_t written_ = 0;
};

}  // namespace tessaloon::rom
