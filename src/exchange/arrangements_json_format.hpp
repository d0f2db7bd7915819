#pragma once

#include <cstdint>
#include <string_view>

#include "workspace/workspace.hpp"

// The arrangements file's names and fields, which its writer and its reader share.
namespace tessaloon::exchange::arrangements_file {

inline constexpr std::string_view kFormatName = "tessaloon arrangements";
// Version 1 named the 3-bit palette number "subpalette", the word the editor uses for
// palette number − 2; version 2 names it "palette". A file without a version is read as the
// current one.
inline constexpr int kFirstVersion = 1;
inline constexpr int kFormatVersion = 2;
inline constexpr std::string_view kPaletteField = "palette";
inline constexpr std::string_view kFirstVersionPaletteField = "subpalette";

// The tile number as the hardware reads it, bits 0..9: the editor draws bits 0..8, and bit 9
// rides along so that no entry loses a bit on its way through a file.
inline constexpr std::uint16_t kTileBits = 0x3FF;
inline constexpr int kPaletteShift = 10;
inline constexpr std::uint16_t kPaletteBits = 7;
inline constexpr std::uint16_t kPriorityBit = 0x2000;
inline constexpr std::uint16_t kFlipXBit = 0x4000;
inline constexpr std::uint16_t kFlipYBit = 0x8000;
inline constexpr int kPropertyDigits = 2 * workspace::kPropertyBlockSize;

}  // namespace tessaloon::exchange::arrangements_file
