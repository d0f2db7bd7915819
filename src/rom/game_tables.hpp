#pragma once

#include <cstdint>

#include "rom/address.hpp"
#include "rom/rom_image.hpp"

namespace tessaloon::rom {

// Where the game keeps the tables and areas the editor reads and rewrites, each checked
// against the address the game's code uses for it. Every pointer in the tables is a 32-bit
// little-endian HiROM address.

// Entry g (2 bytes): low byte names the tileset (0..19) that palette group g belongs to.
inline constexpr FileOffset kPaletteGroupTable{0x2F121B};
static_assert(to_hirom_address(kPaletteGroupTable) == HiromAddress{0xEF101B});
inline constexpr int kPaletteGroupCount = 32;
inline constexpr int kPaletteGroupEntrySize = 2;

inline constexpr int kPointerSize = 4;

inline constexpr FileOffset kGraphicsPointerTable{0x2F125B};
static_assert(to_hirom_address(kGraphicsPointerTable) == HiromAddress{0xEF105B});
inline constexpr FileOffset kArrangementPointerTable{0x2F12AB};
static_assert(to_hirom_address(kArrangementPointerTable) == HiromAddress{0xEF10AB});
// Entry g points at palette group g's first palette; the group's palettes follow each other.
inline constexpr FileOffset kPalettePointerTable{0x2F12FB};
static_assert(to_hirom_address(kPalettePointerTable) == HiromAddress{0xEF10FB});
// Right after the 32 palette pointers.
inline constexpr FileOffset kPropertyListPointerTable{0x2F137B};
static_assert(to_hirom_address(kPropertyListPointerTable) == HiromAddress{0xEF117B});
static_assert(kPropertyListPointerTable - kPalettePointerTable == std::uint32_t{kPaletteGroupCount * kPointerSize});

// Bank 0xD8: property blocks followed by the tilesets' property lists.
inline constexpr FileOffset kPropertyBankStart{0x180200};
inline constexpr HiromAddress kPropertyBankAddress{0xD80000};
static_assert(to_file_offset(kPropertyBankAddress) == kPropertyBankStart);
inline constexpr std::uint32_t kPropertyBankSize = 0x10000;

// The last palette group (31) ends here; the table has no pointer after it.
inline constexpr HiromAddress kEndOfPaletteData{0xDAFAA7};

// The fourth megabyte, which a 3 MiB image gains when it is opened.
inline constexpr FileOffset kExpansionAreaStart{0x300200};
static_assert(to_hirom_address(kExpansionAreaStart) == HiromAddress{0xF00000});

// Where every save stores the re-compressed tilesets, from its start, to the end of the image.
inline constexpr FileOffset kRelocationAreaStart{0x3A0200};
static_assert(to_hirom_address(kRelocationAreaStart) == HiromAddress{0xFA0000});
inline constexpr FileOffset kRelocationAreaEnd{0x400200};
static_assert(kRelocationAreaEnd.value == kRomImageSize);
inline constexpr std::uint32_t kRelocationAreaSize = kRelocationAreaEnd - kRelocationAreaStart;
static_assert(kRelocationAreaSize == 0x60000);

}  // namespace tessaloon::rom
