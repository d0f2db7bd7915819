/*
 * Converts colours to and from headerless bytes, two for each colour with the low byte first.
 * Reading checks the file's size before it builds any colour.
 */
#include <string>

#include "exchange/palette_file.hpp"

namespace tessaloon::exchange {

namespace {

constexpr std::size_t kWordBytes = 2;
constexpr std::uint16_t kColourBits = 0x7FFF;

}  // namespace

std::vector<std::uint8_t> write_raw_palette(std::span<const workspace::Bgr555> colours) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(colours.size() * kWordBytes);
    for (const workspace::Bgr555 colour : colours) {
        bytes.push_back(static_cast<std::uint8_t>(colour.value & 0xFF));
        // The low byte has gone first: 0x7C1F is stored as 1F 7C.
        bytes.push_back(static_cast<std::uint8_t>(colour.value >> 8));
    }
    return bytes;
}

Result<ColourList> read_raw_palette(std::span<const std::uint8_t> file) {
    if (file.empty()) return fail("is empty");
    if (file.size() % kWordBytes != 0)
        return fail("holds " + std::to_string(file.size()) + " bytes; a BGR555 palette holds two bytes per colour");
    // The size is known to be even by now, so the count in the message is exact.
    if (file.size() > kMostPaletteFileColours * kWordBytes)
        return fail("holds " + std::to_string(file.size() / kWordBytes) + " colours, more than 256");
    ColourList colours;
    for (std::size_t at = 0; at < file.size(); at += kWordBytes) {
        const auto word = static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
        // Clears bit 15, which holds no colour: FF FF reads as 0x7FFF. Writing stores a colour's
        // value as it stands.
        colours.push_back(workspace::Bgr555{static_cast<std::uint16_t>(word & kColourBits)});
    }
    return colours;
}

}  // namespace tessaloon::exchange
