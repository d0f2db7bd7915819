#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exchange/png_picture.hpp"
#include "exchange/read_result.hpp"
#include "workspace/colour.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::exchange {

using SubpaletteColours = std::array<workspace::Bgr555, workspace::kColoursPerSubpalette>;

// The 16 colours a sheet is drawn with and read against, and their name for messages
// ("subpalette 2 of palette 6/1"). When an import changes them along with the sheet, the
// colours the sheet went out with: a sheet left as it was still has those in its palette.
struct SheetColours {
    SubpaletteColours colours{};
    std::string name;
    std::optional<SubpaletteColours> exported_with;
};

// How a sheet's pixels became colour indices: straight from an indexed file whose palette is
// the subpalette, or by matching each pixel's colour against it.
enum class SheetReading { by_index, by_colour };

struct SheetIndices {
    std::vector<std::uint8_t> indices;  // one per pixel, 0..15, in the picture's order
    SheetReading reading = SheetReading::by_index;
};

// The one rule by which every import reads a sheet's pixels:
// - an indexed file whose palette starts with the subpalette's colours (or those it went out
//   with), in order and compared in the game's 5 bits a channel, and whose pixels use no index
//   above 15 gives its indices; a palette shorter than 16 colours is compared as far as it goes;
// - any other file is read by colour: a fully transparent pixel is index 0; a pixel whose
//   current index (`current`, one per pixel in the same order, kNoCurrentIndex for a pixel
//   that has none) has its colour
//   keeps that index, so that a colour the subpalette holds twice never moves; any other pixel
//   takes the lowest index of its colour. A colour the subpalette does not hold refuses the
//   sheet, naming the pixel, its tile (`tiles_across` a row) and the nearest colours held.
inline constexpr std::uint8_t kNoCurrentIndex = 0xFF;

Result<SheetIndices> read_sheet_indices(const DecodedPicture& picture, const SheetColours& colours,
                                        std::span<const std::uint8_t> current, int tiles_across);

}  // namespace tessaloon::exchange
