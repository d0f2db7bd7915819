#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/read_result.hpp"
#include "workspace/colour.hpp"

namespace tessaloon::exchange {

// Colours in the order a palette file lists them.
using ColourList = std::vector<workspace::Bgr555>;

// The most colours any of the formats carries here: a full 8-bit palette.
inline constexpr std::size_t kMostPaletteFileColours = 256;

enum class PaletteFormat {
    gimp,  // "GIMP Palette" text, 8-bit components
    raw,   // little-endian BGR555 words, as SNES tools keep them
    jasc   // "JASC-PAL" text, 8-bit components
};

// Text files carry 8-bit components: a colour goes out as the editor displays it (each 5-bit
// component shifted up by 3) and comes back reduced to 5 bits, so a round trip is exact.
std::vector<std::uint8_t> write_palette_file(std::span<const workspace::Bgr555> colours, PaletteFormat format,
                                             std::string_view name);

// Recognises the format by content: the two text formats by their whole first line, anything
// else is taken as raw BGR555 words. Bit 15 of a raw word is not a colour bit and is dropped.
// (Raw words that happen to spell "GIMP Palette" or "JASC-PAL" and a line end read as text.)
PaletteFormat recognise_palette_file(std::span<const std::uint8_t> file);
Result<ColourList> read_palette_file(std::span<const std::uint8_t> file);

// The three formats one by one, for the reader above and for tests.
std::string write_gimp_palette(std::span<const workspace::Bgr555> colours, std::string_view name);
std::string write_jasc_palette(std::span<const workspace::Bgr555> colours);
std::vector<std::uint8_t> write_raw_palette(std::span<const workspace::Bgr555> colours);
Result<ColourList> read_gimp_palette(std::string_view text);
Result<ColourList> read_jasc_palette(std::string_view text);
Result<ColourList> read_raw_palette(std::span<const std::uint8_t> file);

// "#F8A000": a colour as the editor displays it.
std::string colour_text(workspace::DisplayColour colour);

}  // namespace tessaloon::exchange
