#pragma once

#include <cstdint>

#include "rom/address.hpp"

namespace tessaloon::rom {

// Where the game keeps the tables and areas the editor reads and rewrites.
// Every pointer in the tables is a 32-bit little-endian HiROM address.

// Entry g (2 bytes): low byte names the tileset (0..19) that palette group g belongs to.
inline constexpr FileOffset kPaletteGroupTable{0x2F121B};
inline constexpr int kPaletteGroupCount = 32;
inline constexpr int kPaletteGroupEntrySize = 2;

inline constexpr FileOffset kGraphicsPointerTable{0x2F125B};
inline constexpr FileOffset kArrangementPointerTable{0x2F12AB};
// Entry g points at palette group g's first palette; the group's palettes follow each other.
inline constexpr FileOffset kPalettePointerTable{0x2F12FB};
inline constexpr FileOffset kPropertyListPointerTable{0x2F137B};

inline constexpr int kPointerSize = 4;

// Bank 0xD8: property blocks followed by the tilesets' property lists.
inline constexpr FileOffset kPropertyBankStart{0x180200};
inline constexpr HiromAddress kPropertyBankAddress{0xD80000};
inline constexpr std::uint32_t kPropertyBankSize = 0x10000;

// The last palette group (31) ends here; the table has no pointer after it.
inline constexpr HiromAddress kEndOfPaletteData{0xDAFAA7};

// The fourth megabyte, which a 3 MiB image gains when it is opened.
inline constexpr FileOffset kExpansionAreaStart{0x300200};

// Where every save stores the re-compressed tilesets, from its start, to the end of the image.
inline constexpr FileOffset kRelocationAreaStart{0x3A0200};
inline constexpr FileOffset kRelocationAreaEnd{0x400200};
inline constexpr std::uint32_t kRelocationAreaSize = kRelocationAreaEnd - kRelocationAreaStart;

}  // namespace tessaloon::rom
