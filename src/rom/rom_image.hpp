#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rom/address.hpp"

namespace tessaloon::rom {

inline constexpr std::uint32_t kCopierHeaderSize = 0x200;
// Copier header and a 4 MiB HiROM cartridge image.
inline constexpr std::uint32_t kRomImageSize = 0x400200;
// A 3 MiB image, which opening expands to the full size.
inline constexpr std::uint32_t kThreeMegabyteImageSize = 0x300200;
// The same two images as dumps without the copier header: the cartridge image alone.
inline constexpr std::uint32_t kHeaderlessImageSize = kRomImageSize - kCopierHeaderSize;
inline constexpr std::uint32_t kHeaderlessThreeMegabyteImageSize = kThreeMegabyteImageSize - kCopierHeaderSize;

// The fourth megabyte that a 3 MiB image gains is zero but for this mark in the last byte of
// every 256-byte page.
inline constexpr std::uint32_t kExpansionPageSize = 0x100;
inline constexpr std::uint8_t kExpansionPageMark = 0x02;

// What the expansion put at a file offset of the fourth megabyte.
constexpr std::uint8_t expansion_pattern_byte(FileOffset offset) {
    return offset.value % kExpansionPageSize == kExpansionPageSize - 1 ? kExpansionPageMark : 0;
}

// How the file holds the image. In memory the header is always there (zeros for a headerless
// file), so offsets mean the same in both forms; a save writes the form the file came in.
enum class ImageForm { with_header, without_header };

// The one in-memory copy of the ROM image file. Fixed capacity, never reallocated. Offsets
// taken from the image's own tables are checked with contains() before they are followed.
class RomImage {
public:
    std::span<std::uint8_t, kRomImageSize> bytes() { return bytes_; }
    std::span<const std::uint8_t, kRomImageSize> bytes() const { return bytes_; }
    // What a file of the given form holds: the whole image, or all of it but the header.
    std::span<const std::uint8_t> file_bytes(ImageForm form) const;

    // True when [start, start + length) lies wholly inside the image.
    static constexpr bool contains(FileOffset start, std::uint32_t length) {
        return start.value <= kRomImageSize && length <= kRomImageSize - start.value;
    }

    // The bytes from start to the end of the image; empty when start lies outside.
    std::span<const std::uint8_t> from(FileOffset start) const;
    std::span<std::uint8_t> from(FileOffset start);
    // The bytes from the address a table gives to the end of the image; empty when the address
    // lies outside.
    std::span<const std::uint8_t> from(HiromAddress start) const { return from(to_file_offset(start)); }

    // Single-value access. The offset must satisfy contains(offset, size of the value).
    std::uint8_t byte(FileOffset offset) const;
    void set_byte(FileOffset offset, std::uint8_t value);
    std::uint16_t word(FileOffset offset) const;
    void set_word(FileOffset offset, std::uint16_t value);

    // The 32-bit little-endian pointer at table + 4 × index.
    HiromAddress pointer(FileOffset table, int index) const;
    void set_pointer(FileOffset table, int index, HiromAddress value);

    void clear();

    // Grows a 3 MiB image read into the front of the array to the full 4 MiB: the added
    // megabyte is zero but for 0x02 in the last byte of every 256-byte page.
    void expand_three_megabyte_image();

private:
    // No initialiser, so that an image inside storage that comes zeroed is not cleared again:
    // value-initialise one made on its own (RomImage{}, std::make_unique<RomImage>()).
    std::array<std::uint8_t, kRomImageSize> bytes_;
};

}  // namespace tessaloon::rom
