#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaloon::patch {

// BPS's variable-length numbers: seven bits a byte, low bits first, the last byte flagged by
// its top bit, and each continuation counting one more so that every number has one spelling.

void append_bps_number(std::vector<std::uint8_t>& out, std::uint64_t value);

// How many bytes append_bps_number writes for value.
std::size_t bps_number_size(std::uint64_t value);

// Reads the number at `position`, moving it past the number. Nothing when the bytes end first
// or the number does not fit in 64 bits; `position` then points at the byte that failed.
std::optional<std::uint64_t> read_bps_number(std::span<const std::uint8_t> bytes, std::size_t& position);

}  // namespace tessaloon::patch
