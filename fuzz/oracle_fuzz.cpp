// The fast encoder writes, byte for byte, the stream the plain reference steps write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "rom/encoder.hpp"
#include "support/reference_encoder.hpp"

namespace {

// The reference search is quadratic; longer inputs would only slow the run down.
constexpr std::size_t kMaxInput = 4096;

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tessaloon::rom::StreamEncoder encoder;
    const std::size_t n = size < kMaxInput ? size : kMaxInput;
    auto input = std::make_unique<std::uint8_t[]>(n);
    if (n > 0) std::memcpy(input.get(), data, n);
    const std::span<const std::uint8_t> bytes(input.get(), n);

    const std::size_t room = tessaloon::rom::max_encoded_size(n);
    auto stream = std::make_unique<std::uint8_t[]>(room);
    const std::size_t written = encoder.encode(bytes, std::span<std::uint8_t>(stream.get(), room));
    const auto expected = tessaloon::testing::reference_encode(bytes);
    require(written >= 1 && written == expected.size());
    require(std::memcmp(stream.get(), expected.data(), expected.size()) == 0);
    return 0;
}
