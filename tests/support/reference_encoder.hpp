#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tessaloon::testing {

// The stream format's encoding steps written out plainly, with the quadratic forward search
// for copy sources: the oracle the fast encoder must match byte for byte.
std::vector<std::uint8_t> reference_encode(std::span<const std::uint8_t> input);

}  // namespace tessaloon::testing
