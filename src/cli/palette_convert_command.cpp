/*
 * Converts a palette file from one format to another. The output format is settled first, from
 * --to or from OUT's extension; then read_palette_input recognises and reads IN, and the colours
 * are written in the chosen format. The colour list in between is the same for all formats, so no
 * pair of formats needs code of its own.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_files.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/palette_input.hpp"
#include "exchange/palette_file.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "palette-convert";
constexpr std::string_view kDescription =
    "Converts a palette of up to 256 colours between the GIMP palette format (.gpl, read by\n"
    "Aseprite, GIMP and Krita), raw little-endian BGR555 words (what SNES tools use) and the\n"
    "JASC-PAL text format. The format of IN is recognised by its content. Text formats carry\n"
    "8 bits a channel: colours go out as the editor shows them and come back reduced to the\n"
    "game's 5 bits, so converting there and back gives the same colours.\n";

constexpr std::array<std::string_view, 3> kFormatNames = {"gpl", "raw", "jasc"};
// The order must match kFormatNames, because format_named carries a position from one array to the
// other. A new format needs an entry in both, at the same place.
constexpr std::array kFormats = {exchange::PaletteFormat::gimp, exchange::PaletteFormat::raw,
                                 exchange::PaletteFormat::jasc};
constexpr Option kTo = choice_option("--to", "FORMAT", kFormatNames,
                                     "gpl, raw or jasc; without it OUT's extension decides: .gpl for\n"
                                     "GIMP, .pal for raw BGR555");
constexpr std::array kOptions = {kTo};

// The name must be one of kFormatNames. "jasc" is found at position 2 and gives kFormats[2]; an
// unknown name would give 3, past the end. The choices declared for --to are these same names.
exchange::PaletteFormat format_named(std::string_view name) {
    return kFormats[static_cast<std::size_t>(std::ranges::find(kFormatNames, name) - kFormatNames.begin())];
}

// An explicit --to wins over the extension, so a file named .pal can still be written as JASC. No
// extension stands for JASC, so --to is the only way to ask for it.
std::optional<exchange::PaletteFormat> output_format(const CommandLine& line, const std::filesystem::path& out) {
    if (const auto name = line.value(kTo)) return format_named(*name);
    const std::string extension = out.extension().string();
    if (extension == ".gpl") return exchange::PaletteFormat::gimp;
    if (extension == ".pal") return exchange::PaletteFormat::raw;
    return std::nullopt;
}

const char* format_text(exchange::PaletteFormat format) {
    switch (format) {
    case exchange::PaletteFormat::gimp: return "GIMP palette";
    case exchange::PaletteFormat::raw: return "raw BGR555";
    case exchange::PaletteFormat::jasc: return "JASC palette";
    }
    // Reached only by a value outside the enumerators, so that the function returns a string in
    // any case.
    return "palette";
}

int run_palette_convert(const CommandLine& line) {
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);
    const auto format = output_format(line, out);
    if (!format) return usage_error(kCommand, "--to takes gpl, raw or jasc (needed unless OUT ends in .gpl or .pal)");

    int status = kDone;
    const auto palette = read_palette_input(in, status);
    // read_palette_input has printed the reason and set the status.
    if (!palette) return status;
    const std::vector<std::uint8_t> written =
        exchange::write_palette_file(palette->colours, *format, in.stem().string());
    if (!write_output(out, written)) return kUsageOrFile;
    // Printed after the write succeeded, naming first the format IN was read as and then the one
    // written.
    std::fprintf(report_stream(out), "%zu colours, %s to %s\n", palette->colours.size(), format_text(palette->format),
                 format_text(*format));
    return kDone;
}

}  // namespace

const Command kPaletteConvertCommand = {
    .name = kCommand,
    .operands = "IN OUT",
    .count = OperandCount::exactly(2),
    .summary = "convert a palette between GIMP, raw BGR555 and JASC formats",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_palette_convert,
    .subcommands = {},
};

}  // namespace tessaloon::cli
