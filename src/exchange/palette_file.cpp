/*
 * Selects the palette format and hands the work to that format's reader or writer. Writing follows
 * the format the caller names, while reading goes by the content of the file, with raw words as
 * the fallback.
 */
#include "exchange/palette_file.hpp"

#include <cstdio>

namespace tessaloon::exchange {

namespace {

// The view shares the file's bytes without copying, so it is valid only as long as they are.
std::string_view as_text(std::span<const std::uint8_t> file) {
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

}  // namespace

std::vector<std::uint8_t> write_palette_file(std::span<const workspace::Bgr555> colours, PaletteFormat format,
                                             std::string_view name) {
    std::string text;
    switch (format) {
    case PaletteFormat::raw: return write_raw_palette(colours);
    case PaletteFormat::gimp: text = write_gimp_palette(colours, name); break;
    case PaletteFormat::jasc: text = write_jasc_palette(colours); break;
    }
    return {text.begin(), text.end()};
}

PaletteFormat recognise_palette_file(std::span<const std::uint8_t> file) {
    const std::string_view text = as_text(file);
    // The line must end right after the magic: "JASC-PAL" with a line end matches, but
    // "JASC-PAL2", or a file that stops after the magic, is taken as raw.
    const auto first_line_is = [text](std::string_view magic) {
        return text.starts_with(magic) &&
               (text.substr(magic.size()).starts_with('\n') || text.substr(magic.size()).starts_with("\r\n"));
    };
    if (first_line_is("GIMP Palette")) return PaletteFormat::gimp;
    if (first_line_is("JASC-PAL")) return PaletteFormat::jasc;
    return PaletteFormat::raw;
}

Result<ColourList> read_palette_file(std::span<const std::uint8_t> file) {
    return refused_when_out_of_memory([file] {
        switch (recognise_palette_file(file)) {
        case PaletteFormat::gimp: return read_gimp_palette(as_text(file));
        case PaletteFormat::jasc: return read_jasc_palette(as_text(file));
        case PaletteFormat::raw: break;
        }
        return read_raw_palette(file);
    });
}

std::string colour_text(workspace::DisplayColour colour) {
    // Room for "#", six digits and the closing zero; the mask below keeps the value to 24 bits, so
    // it never needs a seventh digit.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour.value & 0xFFFFFF);
    return text;
}

}  // namespace tessaloon::exchange
