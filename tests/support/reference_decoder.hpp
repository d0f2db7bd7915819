#pragma once

#include <cstdint>
#include <span>

#include "rom/decoder.hpp"

namespace tessaloon::testing {

// The stream format's decoding steps written out plainly, one byte at a time: the oracle the
// fast decoder must match in its result, its output and the fault it reports.
rom::DecodedStream reference_decode(std::span<const std::uint8_t> stream, std::span<std::uint8_t> output,
                                    std::uint32_t limit);

}  // namespace tessaloon::testing
