/*
 * Reads and writes the fixed byte array that holds the ROM image. Pointers are built from two
 * words and words from two bytes, least significant first, so results do not depend on the host's
 * byte order. The spans handed out are views into the array: a write through a mutable one changes
 * the image at once. The single-value accessors check their range only by assert, so callers must
 * have checked the offset beforehand.
 */
#include "rom/rom_image.hpp"

#include <algorithm>
#include <cassert>

#include "rom/game_tables.hpp"

namespace tessaloon::rom {

// The pattern is told by the offset alone because the fourth megabyte starts on a page.
static_assert(kExpansionAreaStart.value % kExpansionPageSize == 0);

std::span<const std::uint8_t> RomImage::file_bytes(ImageForm form) const {
    const std::span<const std::uint8_t> all(bytes_);
    return form == ImageForm::with_header ? all : all.subspan(kCopierHeaderSize);
}

std::span<const std::uint8_t> RomImage::from(FileOffset start) const {
    // Tested first because subspan() with an offset past the end is undefined.
    if (start.value >= kRomImageSize) return {};
    return std::span<const std::uint8_t>(bytes_).subspan(start.value);
}

std::span<std::uint8_t> RomImage::from(FileOffset start) {
    if (start.value >= kRomImageSize) return {};
    return std::span<std::uint8_t>(bytes_).subspan(start.value);
}

std::uint8_t RomImage::byte(FileOffset offset) const {
    assert(contains(offset, 1));
    return bytes_[offset.value];
}

void RomImage::set_byte(FileOffset offset, std::uint8_t value) {
    assert(contains(offset, 1));
    bytes_[offset.value] = value;
}

std::uint16_t RomImage::word(FileOffset offset) const {
    assert(contains(offset, 2));
    return static_cast<std::uint16_t>(bytes_[offset.value] | (bytes_[offset.value + 1] << 8));
}

void RomImage::set_word(FileOffset offset, std::uint16_t value) {
    assert(contains(offset, 2));
    bytes_[offset.value] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset.value + 1] = static_cast<std::uint8_t>(value >> 8);
}

HiromAddress RomImage::pointer(FileOffset table, int index) const {
    const FileOffset at = table + static_cast<std::uint32_t>(kPointerSize * index);
    // Words 0x105B and 0x00EF, in that order, give the address 0xEF105B.
    return HiromAddress{word(at) | (static_cast<std::uint32_t>(word(at + 2)) << 16)};
}

void RomImage::set_pointer(FileOffset table, int index, HiromAddress value) {
    const FileOffset at = table + static_cast<std::uint32_t>(kPointerSize * index);
    set_word(at, static_cast<std::uint16_t>(value.value & 0xFFFF));
    set_word(at + 2, static_cast<std::uint16_t>(value.value >> 16));
}

void RomImage::clear() { bytes_.fill(0); }

void RomImage::expand_three_megabyte_image() {
    auto added = std::span<std::uint8_t>(bytes_).subspan(kExpansionAreaStart.value);
    std::ranges::fill(added, 0);
    // Marks go to 0xFF, 0x1FF and so on up to 0xFFFFF within the added 0x100000 bytes, the offsets
    // where expansion_pattern_byte() expects them.
    for (std::uint32_t page_end = kExpansionPageSize - 1; page_end < added.size(); page_end += kExpansionPageSize) {
        added[page_end] = kExpansionPageMark;
    }
}

}  // namespace tessaloon::rom
