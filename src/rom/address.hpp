#pragma once

#include <compare>
#include <cstdint>

namespace tessaloon::rom {

// An index into the ROM image file: byte 0 is the first byte of the copier header.
struct FileOffset {
    std::uint32_t value = 0;

    constexpr FileOffset() = default;
    constexpr explicit FileOffset(std::uint32_t v) : value(v) {}

    friend constexpr auto operator<=>(FileOffset, FileOffset) = default;
    constexpr FileOffset operator+(std::uint32_t bytes) const { return FileOffset{value + bytes}; }
    constexpr std::uint32_t operator-(FileOffset earlier) const { return value - earlier.value; }
};

// The game's 24-bit pointer form, as its tables hold it.
struct HiromAddress {
    std::uint32_t value = 0;

    constexpr HiromAddress() = default;
    constexpr explicit HiromAddress(std::uint32_t v) : value(v) {}

    friend constexpr auto operator<=>(HiromAddress, HiromAddress) = default;
};

// Bank 0xC0 starts right after the 512-byte copier header.
inline constexpr std::uint32_t kAddressToOffsetDifference = 0xBFFE00;

// Addresses below bank 0xC0 wrap to offsets far outside the image, which
// RomImage::contains() refuses and RomImage::from() turns into no bytes; callers check before
// they read.
constexpr FileOffset to_file_offset(HiromAddress address) {
    return FileOffset{address.value - kAddressToOffsetDifference};
}

constexpr HiromAddress to_hirom_address(FileOffset offset) {
    return HiromAddress{offset.value + kAddressToOffsetDifference};
}

// Loading marks a tileset as relocated by an earlier save when its pointer,
// read as a signed 32-bit number, lies above the game's original banks.
inline constexpr std::int32_t kLastOriginalAddress = 0xEFFFFF;

constexpr bool points_into_expansion_area(HiromAddress pointer) {
    return static_cast<std::int32_t>(pointer.value) > kLastOriginalAddress;
}

}  // namespace tessaloon::rom
