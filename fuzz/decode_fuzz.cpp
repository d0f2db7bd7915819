// Arbitrary streams, limits and readable ends: the decoder must never read past the
// stream's end nor write past the limit, what it reports must fit what it was given, and it
// must agree with the plain reference steps in every output byte and every fault it reports,
// on the fast path and on its own plain steps alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "rom/decoder.hpp"
#include "support/reference_decoder.hpp"

namespace {

// Limits up to twice the greatest copy offset, so that sources both inside and past the
// limit come up.
constexpr std::uint32_t kLimitRange = 0x20000;
constexpr std::uint8_t kUntouched = 0xA5;

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint32_t limit = (std::uint32_t{data[0]} << 16 | std::uint32_t{data[1]} << 8 | data[2]) % kLimitRange;

    // Exactly sized buffers, so that the sanitizer sees any read or write past either.
    const std::size_t stream_size = size - 3;
    auto stream = std::make_unique<std::uint8_t[]>(stream_size);
    std::memcpy(stream.get(), data + 3, stream_size);
    auto expected_output = std::make_unique<std::uint8_t[]>(limit);
    std::memset(expected_output.get(), kUntouched, limit);
    const auto expected =
        tessaloon::testing::reference_decode(std::span<const std::uint8_t>(stream.get(), stream_size),
                                             std::span<std::uint8_t>(expected_output.get(), limit), limit);

    // The plain steps alone, as a processor without the fast path runs them, then the fast
    // path, whose result the checks below go on with.
    auto output = std::make_unique<std::uint8_t[]>(limit);
    tessaloon::rom::DecodedStream decoded;
    for (const auto path : {tessaloon::rom::DecodePath::plain_steps, tessaloon::rom::DecodePath::fastest}) {
        std::memset(output.get(), kUntouched, limit);
        decoded = tessaloon::rom::decode_stream_with_length(std::span<const std::uint8_t>(stream.get(), stream_size),
                                                            std::span<std::uint8_t>(output.get(), limit), limit, path);
        require(decoded.produced == expected.produced && decoded.stream_length == expected.stream_length);
        require(decoded.fault == expected.fault && decoded.fault_offset == expected.fault_offset);
        require(std::memcmp(output.get(), expected_output.get(), limit) == 0);
    }
    if (decoded.produced == tessaloon::rom::kStreamRejected) {
        require(decoded.stream_length == 0);
        return 0;
    }
    require(decoded.produced >= 0 && static_cast<std::uint32_t>(decoded.produced) <= limit);
    require(decoded.stream_length >= 1 && decoded.stream_length <= stream_size);
    require(stream[decoded.stream_length - 1] == 0xFF);

    // The stream decodes the same way with the bytes after its end marker cut off.
    auto again = std::make_unique<std::uint8_t[]>(limit);
    std::memset(again.get(), kUntouched, limit);
    const std::int32_t produced =
        tessaloon::rom::decode_stream(std::span<const std::uint8_t>(stream.get(), decoded.stream_length),
                                      std::span<std::uint8_t>(again.get(), limit), limit);
    require(produced == decoded.produced);
    require(std::memcmp(again.get(), output.get(), limit) == 0);
    return 0;
}
