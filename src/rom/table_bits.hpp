#pragma once

#include <cstddef>

namespace tessaloon::rom {

// The fewest bits, at least min_bits, whose count of values reaches count: the size of a
// hash table that grows with its input.
inline unsigned bits_for(std::size_t count, unsigned min_bits) {
    unsigned bits = min_bits;
    while ((std::size_t{1} << bits) < count) ++bits;
    return bits;
}

}  // namespace tessaloon::rom
