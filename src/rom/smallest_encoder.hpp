#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "rom/encoder.hpp"

namespace tessaloon::rom {

// Compresses byte buffers into the shortest stream of the game's format that expands to them:
// of every sequence of commands the decoder accepts, with every length, one of the fewest
// bytes. Never longer than StreamEncoder's stream for the same input, and the same bytes on
// every run. No command reads a byte that the stream has not produced before it, so the stream
// expands to the input whatever the output buffer held. Holds its tables, a few megabytes, so
// that encoding allocates nothing; create one and reuse it.
// Thread rules: as for StreamEncoder, an encoder is not to be shared; give each thread its own.
class SmallestStreamEncoder {
public:
    SmallestStreamEncoder();
    ~SmallestStreamEncoder();
    SmallestStreamEncoder(const SmallestStreamEncoder&) = delete;
    SmallestStreamEncoder& operator=(const SmallestStreamEncoder&) = delete;

    // As StreamEncoder::encode, with the same requirement on the sizes.
    std::size_t encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace tessaloon::rom
