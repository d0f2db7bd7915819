/*
 * Writes, measures and reads BPS's variable-length numbers. The writer subtracts one after each
 * byte that is not the last and the reader adds it back, so the size function has to subtract at
 * the same point to agree with the writer.
 */
#include "patch/bps_number.hpp"

namespace tessaloon::patch {

namespace {

constexpr std::uint8_t kLastByteFlag = 0x80;
constexpr std::uint8_t kValueBits = 0x7F;
// A 64-bit number never needs more than ten bytes.
constexpr int kLongestNumber = 10;

}  // namespace

void append_bps_number(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (;;) {
        const auto low = static_cast<std::uint8_t>(value & kValueBits);
        value >>= 7;
        if (value == 0) {
            out.push_back(kLastByteFlag | low);
            return;
        }
        out.push_back(low);
        // The reader adds this one back: 128 writes 0x00, then 1 - 1 = 0 writes 0x80, two bytes in
        // all.
        --value;
    }
}

std::size_t bps_number_size(std::uint64_t value) {
    std::size_t size = 1;
    while ((value >>= 7) != 0) {
        --value;
        ++size;
    }
    return size;
}

std::optional<std::uint64_t> read_bps_number(std::span<const std::uint8_t> bytes, std::size_t& position) {
    std::uint64_t value = 0;
    std::uint64_t shift = 1;
    for (int count = 0; count < kLongestNumber && position < bytes.size(); ++count) {
        const std::uint8_t byte = bytes[position];
        const std::uint64_t part = byte & kValueBits;
        // Dividing tests the product and the sum without overflowing; a zero part is skipped
        // because it cannot divide.
        if (part != 0 && shift > (UINT64_MAX - value) / part) return std::nullopt;
        value += part * shift;
        ++position;
        if ((byte & kLastByteFlag) != 0) return value;
        if (shift > (UINT64_MAX >> 7)) return std::nullopt;
        shift <<= 7;
        if (value > UINT64_MAX - shift) return std::nullopt;
        value += shift;
    }
    return std::nullopt;
}

}  // namespace tessaloon::patch
