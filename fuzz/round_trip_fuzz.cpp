// Any input of up to 65,536 bytes encodes within the size bound and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "rom/decoder.hpp"
#include "rom/encoder.hpp"

namespace {

// Aborting, unlike assert, still works in builds that define NDEBUG, and the fuzzer records the
// input as a crash.
void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One encoder serves every input in the process, so a result that depended on state left by an
    // earlier run could fail here too.
    static tessaloon::rom::StreamEncoder encoder;
    // Longer inputs are cut to the limit, not skipped; the bytes past it play no part.
    const std::size_t n = size < tessaloon::rom::kMaxEncoderInput ? size : tessaloon::rom::kMaxEncoderInput;
    const std::size_t room = tessaloon::rom::max_encoded_size(n);

    auto input = std::make_unique<std::uint8_t[]>(n);
    if (n > 0) std::memcpy(input.get(), data, n);
    auto stream = std::make_unique<std::uint8_t[]>(room);
    const std::size_t written =
        encoder.encode(std::span<const std::uint8_t>(input.get(), n), std::span<std::uint8_t>(stream.get(), room));
    require(written >= 1 && written <= room);
    // The check above that at least one byte was written keeps this index from wrapping below
    // zero.
    require(stream[written - 1] == 0xFF);

    // The stream alone, with nothing after it, and an output of exactly n bytes.
    const std::size_t length = written;
    // The encoder's buffer may have spare room behind the stream, where a decoder reading too far
    // would go unnoticed; in this exact copy the sanitizer sees it.
    auto exact = std::make_unique<std::uint8_t[]>(length);
    std::memcpy(exact.get(), stream.get(), length);
    auto output = std::make_unique<std::uint8_t[]>(n);
    const auto decoded = tessaloon::rom::decode_stream_with_length(std::span<const std::uint8_t>(exact.get(), length),
                                                                   std::span<std::uint8_t>(output.get(), n),
                                                                   static_cast<std::uint32_t>(n));
    require(decoded.produced == static_cast<std::int32_t>(n));
    require(decoded.stream_length == length);
    require(n == 0 || std::memcmp(output.get(), input.get(), n) == 0);
    return 0;
}
