// The smallest encoder's stream expands to the input whatever the output buffer held, is never
// longer than the greedy stream, and is exactly as long as the plain dynamic program's shortest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "rom/decoder.hpp"
#include "rom/encoder.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/shortest_stream.hpp"

namespace {

// The plain dynamic program is cubic in the input's length.
constexpr std::size_t kMaxPlainInput = 256;
constexpr std::size_t kMaxInput = 8192;

void require(bool holds) {
    if (!holds) std::abort();
}

// Decodes with the buffer first holding `stale` everywhere.
void require_round_trip(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> input, std::uint8_t stale) {
    auto output = std::make_unique<std::uint8_t[]>(input.size());
    std::memset(output.get(), stale, input.size());
    const auto n = static_cast<std::uint32_t>(input.size());
    const auto decoded =
        tessaloon::rom::decode_stream_with_length(stream, std::span<std::uint8_t>(output.get(), input.size()), n);
    require(decoded.produced == static_cast<std::int32_t>(n) && decoded.stream_length == stream.size());
    require(input.empty() || std::memcmp(output.get(), input.data(), input.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tessaloon::rom::SmallestStreamEncoder smallest;
    static tessaloon::rom::StreamEncoder greedy;
    const std::size_t n = size < kMaxInput ? size : kMaxInput;
    auto copy = std::make_unique<std::uint8_t[]>(n);
    if (n > 0) std::memcpy(copy.get(), data, n);
    const std::span<const std::uint8_t> input(copy.get(), n);

    const std::size_t room = tessaloon::rom::max_encoded_size(n);
    auto stream = std::make_unique<std::uint8_t[]>(room);
    const std::size_t written = smallest.encode(input, std::span<std::uint8_t>(stream.get(), room));
    require(written >= 1 && written <= room);

    // The stream alone, with nothing after it.
    auto exact = std::make_unique<std::uint8_t[]>(written);
    std::memcpy(exact.get(), stream.get(), written);
    const std::span<const std::uint8_t> alone(exact.get(), written);
    require_round_trip(alone, input, 0x00);
    require_round_trip(alone, input, 0xFF);

    require(written <= greedy.encode(input, std::span<std::uint8_t>(stream.get(), room)));
    if (n <= kMaxPlainInput) require(written == tessaloon::testing::shortest_stream_length(input));
    return 0;
}
