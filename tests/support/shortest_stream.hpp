#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::testing {

// The length, end marker included, of the shortest stream that expands to input whatever the
// output buffer held: a plain dynamic program over every command code, length and copy offset,
// each command run byte by byte as the decoder runs it, on a buffer that knows which bytes the
// stream has produced. Cubic in the input's length; meant for inputs of a few hundred bytes.
std::size_t shortest_stream_length(std::span<const std::uint8_t> input);

}  // namespace tessaloon::testing
