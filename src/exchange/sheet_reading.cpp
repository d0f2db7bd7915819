/*
 * Decides which of the 16 subpalette indices each pixel of a decoded picture stands for. If the
 * file's palette agrees with the subpalette, its indices are taken unchanged; otherwise each
 * pixel's colour is reduced to 15 bits and looked up in a table. The lookup prefers the index the
 * pixel has at present, which keeps duplicate colours apart. The first pixel that cannot be
 * matched ends the reading with a message giving its place and the closest colours.
 */
#include "exchange/sheet_reading.hpp"

#include <algorithm>
#include <optional>

#include "exchange/palette_file.hpp"

namespace tessaloon::exchange {

namespace {

using workspace::Bgr555;
using workspace::DisplayColour;

constexpr std::uint16_t kColourBits = 0x7FFF;
// One table entry for each 15-bit colour, 32768 in all.
constexpr std::size_t kColourCount = std::size_t{kColourBits} + 1;
constexpr int kIndexCount = workspace::kColoursPerSubpalette;
constexpr std::int8_t kNoIndex = -1;
constexpr int kTileSide = 8;
// How many of the subpalette's colours a refusal offers instead of the foreign one.
constexpr std::size_t kNearestColoursShown = 2;

// A pixel's colour as the file gives it, 8 bits a channel.
struct FileColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    // Entry 2 starts at byte 8. There is no bounds check, so callers make sure that `i` lies
    // within the palette or the picture.
    static FileColour at(std::span<const std::uint8_t> rgba, std::size_t i) {
        const std::uint8_t* c = rgba.data() + i * kRgbaChannels;
        return {c[0], c[1], c[2], c[3]};
    }
    DisplayColour shown() const { return DisplayColour{std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue}; }
    Bgr555 reduced() const { return workspace::to_bgr555(workspace::components_of(shown())); }
};

// Bit 15 carries no colour, so two values that differ there alone count as the same.
bool same_colour(Bgr555 a, Bgr555 b) { return (a.value & kColourBits) == (b.value & kColourBits); }

std::size_t palette_entries(const DecodedPicture& picture) { return picture.palette.size() / kRgbaChannels; }

std::string pixel_text(std::size_t at, const DecodedPicture& picture, int tiles_across) {
    const int x = int(at % std::size_t(picture.size.width));
    const int y = int(at / std::size_t(picture.size.width));
    // Tiles are numbered along each row from the top left: with 16 tiles across, pixel (19, 9)
    // lies in tile 1 * 16 + 2 = 18.
    const int tile = (y / kTileSide) * tiles_across + x / kTileSide;
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of tile " + std::to_string(tile);
}

// The squared distance between the displayed colours; it is used for ordering alone, so no square
// root is taken.
int distance(Bgr555 a, Bgr555 b) {
    const auto x = workspace::components_of(workspace::to_display(a));
    const auto y = workspace::components_of(workspace::to_display(b));
    return (x.red - y.red) * (x.red - y.red) + (x.green - y.green) * (x.green - y.green) +
           (x.blue - y.blue) * (x.blue - y.blue);
}

// "the nearest colours it holds are #F8A800 (index 3) and #F09800 (index 7)": each colour once,
// by its lowest index.
std::string nearest_colours_text(const SheetColours& colours, Bgr555 wanted) {
    std::vector<int> indices;
    // Walking upwards and skipping colours already seen keeps the lowest index of each.
    for (int i = 0; i < kIndexCount; ++i) {
        const bool seen = std::ranges::any_of(indices, [&](int j) {
            return same_colour(colours.colours[std::size_t(j)], colours.colours[std::size_t(i)]);
        });
        if (!seen) indices.push_back(i);
    }
    // The sort is stable, so of two colours equally far away the one with the lower index is named
    // first.
    std::ranges::stable_sort(indices, {}, [&](int i) { return distance(colours.colours[std::size_t(i)], wanted); });
    if (indices.size() > kNearestColoursShown)
        indices.erase(indices.begin() + std::ptrdiff_t(kNearestColoursShown), indices.end());
    // A subpalette whose 16 entries are all one colour leaves a single index, hence the singular
    // wording.
    std::string text = indices.size() == 1 ? "the nearest colour it holds is " : "the nearest colours it holds are ";
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (k > 0) text += k + 1 == indices.size() ? " and " : ", ";
        text += colour_text(workspace::to_display(colours.colours[std::size_t(indices[k])])) + " (index " +
                std::to_string(indices[k]) + ")";
    }
    return text;
}

// Finds the index a colour reads as: the pixel's current one when that has the colour, else
// the lowest index of the colour.
class ColourMatcher {
public:
    explicit ColourMatcher(const SheetColours& colours) : colours_(colours), lowest_(kColourCount, kNoIndex) {
        // Runs downwards so that the lowest index is written last and stays: if entries 3 and 9
        // share a colour, the table ends up with 3.
        for (int i = kIndexCount - 1; i >= 0; --i)
            lowest_[colours.colours[std::size_t(i)].value & kColourBits] = static_cast<std::int8_t>(i);
    }

    std::optional<std::uint8_t> index_of(Bgr555 colour, std::uint8_t current) const {
        // The range test also sends kNoCurrentIndex, 255, on to the table and keeps it from
        // indexing the colours.
        if (current < kIndexCount && same_colour(colours_.colours[current], colour)) return current;
        const std::int8_t lowest = lowest_[colour.value & kColourBits];
        if (lowest == kNoIndex) return std::nullopt;
        return static_cast<std::uint8_t>(lowest);
    }

private:
    // A reference, so the colours must outlive the matcher.
    const SheetColours& colours_;
    std::vector<std::int8_t> lowest_;
};

// Finds the first pixel whose index is `count` or more, giving its position and not its index
// value, so that a message can name the pixel.
std::optional<std::size_t> first_index_beyond(const DecodedPicture& picture, std::size_t count) {
    const auto beyond = std::ranges::find_if(picture.indices, [count](std::uint8_t v) { return v >= count; });
    if (beyond == picture.indices.end()) return std::nullopt;
    return std::size_t(beyond - picture.indices.begin());
}

bool palette_is(const DecodedPicture& picture, const SubpaletteColours& colours) {
    const std::size_t compared = std::min(palette_entries(picture), std::size_t{kIndexCount});
    // With no entries to compare, the loop below would accept any subpalette.
    if (compared == 0) return false;
    for (std::size_t i = 0; i < compared; ++i) {
        // Alpha plays no part in the comparison, so an exported sheet matches although its entry 0
        // is see-through.
        if (!same_colour(FileColour::at(picture.palette, i).reduced(), colours[i])) return false;
    }
    return true;
}

bool readable_by_index(const DecodedPicture& picture, const SheetColours& colours) {
    if (!picture.indexed) return false;
    if (!palette_is(picture, colours.colours) &&
        !(colours.exported_with && palette_is(picture, *colours.exported_with)))
        return false;
    // With a 4-colour palette, index 4 is already too high; with 256 colours, index 16 is. Either
    // way the sheet is then read by colour, where a high index is still accepted if the file's
    // palette has it.
    const std::size_t usable = std::min(palette_entries(picture), std::size_t{kIndexCount});
    return !first_index_beyond(picture, usable);
}

Result<SheetIndices> read_by_colour(const DecodedPicture& picture, const SheetColours& colours,
                                    std::span<const std::uint8_t> current, int tiles_across) {
    if (picture.indexed) {
        // Has to come before the pixel loop, which looks up palette entries without a check of its
        // own.
        if (const auto at = first_index_beyond(picture, palette_entries(picture))) {
            return fail(pixel_text(*at, picture, tiles_across) + " has colour index " +
                        std::to_string(picture.indices[*at]) + ", beyond the " +
                        std::to_string(palette_entries(picture)) + " colours of the file's palette");
        }
    }
    const ColourMatcher matcher(colours);
    const std::size_t pixels = std::size_t(picture.size.width) * std::size_t(picture.size.height);
    SheetIndices sheet;
    sheet.reading = SheetReading::by_colour;
    sheet.indices.resize(pixels);
    for (std::size_t at = 0; at < pixels; ++at) {
        const FileColour colour =
            picture.indexed ? FileColour::at(picture.palette, picture.indices[at]) : FileColour::at(picture.rgba, at);
        // The index stays at the 0 that resize gave it. Skipping the lookup also means that a
        // colour hidden under full transparency cannot refuse the sheet.
        if (colour.alpha == 0) continue;
        // `current` may be shorter than the picture, or empty; pixels past its end count as having
        // no index.
        const auto index = matcher.index_of(colour.reduced(), at < current.size() ? current[at] : kNoCurrentIndex);
        if (!index) {
            return fail(pixel_text(at, picture, tiles_across) + " is " + colour_text(colour.shown()) + ", which " +
                        colours.name + " does not hold; " + nearest_colours_text(colours, colour.reduced()));
        }
        sheet.indices[at] = *index;
    }
    return sheet;
}

}  // namespace

Result<SheetIndices> read_sheet_indices(const DecodedPicture& picture, const SheetColours& colours,
                                        std::span<const std::uint8_t> current, int tiles_across) {
    // On this path the stored indices are kept whatever their alpha: a pixel of a see-through
    // entry 5 stays 5, where reading by colour would make it 0.
    if (readable_by_index(picture, colours)) return SheetIndices{picture.indices, SheetReading::by_index};
    return read_by_colour(picture, colours, current, tiles_across);
}

}  // namespace tessaloon::exchange
