#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_files.hpp"
#include "cli/command_line.hpp"
#include "cli/commands.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/palette_file.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kCommand = "palette-convert";
constexpr std::string_view kHelp =
    "Usage: tessaloon-tiles palette-convert IN OUT [--to FORMAT]\n"
    "\n"
    "Converts a palette of up to 256 colours between the GIMP palette format (.gpl, read by\n"
    "Aseprite, GIMP and Krita), raw little-endian BGR555 words (what SNES tools use) and the\n"
    "JASC-PAL text format. The format of IN is recognised by its content. Text formats carry\n"
    "8 bits a channel: colours go out as the editor shows them and come back reduced to the\n"
    "game's 5 bits, so converting there and back gives the same colours.\n"
    "\n"
    "  --to FORMAT   gpl, raw or jasc; without it OUT's extension decides: .gpl for GIMP,\n"
    "                .pal for raw BGR555\n";

constexpr std::string_view kToOption = "--to";
constexpr std::array kValueOptions = {kToOption};

std::optional<exchange::PaletteFormat> format_named(std::string_view name) {
    if (name == "gpl") return exchange::PaletteFormat::gimp;
    if (name == "raw") return exchange::PaletteFormat::raw;
    if (name == "jasc") return exchange::PaletteFormat::jasc;
    return std::nullopt;
}

std::optional<exchange::PaletteFormat> output_format(const CommandLine& line, const std::filesystem::path& out) {
    if (const auto name = line.value(kToOption)) return format_named(*name);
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
    return "palette";
}

}  // namespace

int run_palette_convert(std::span<const std::string_view> words) {
    const CommandLine line = parse_command_line(words, {.with_value = kValueOptions, .switches = {}});
    if (const auto status = settle_command_line(kCommand, kHelp, line, 2)) return *status;
    const std::filesystem::path in(line.operands[0]);
    const std::filesystem::path out(line.operands[1]);
    const auto format = output_format(line, out);
    if (!format) return usage_error(kCommand, "--to takes gpl, raw or jasc (needed unless OUT ends in .gpl or .pal)");

    const auto file = read_input(in, exchange::kLargestPaletteFile);
    if (!file) return kUsageOrFile;
    const auto colours = exchange::read_palette_file(file->bytes);
    if (file->result.longer || !colours.read()) {
        print_error("'" + in.string() + "': " +
                    (file->result.longer ? exchange::too_large_text(exchange::ExchangeFile::palette) : colours.problem));
        return kDataRefused;
    }
    const std::vector<std::uint8_t> written = exchange::write_palette_file(colours.value, *format, in.stem().string());
    if (!write_output(out, written)) return kUsageOrFile;
    std::fprintf(report_stream(out), "%zu colours, %s to %s\n", colours.value.size(),
                 format_text(exchange::recognise_palette_file(file->bytes)), format_text(*format));
    return kDone;
}

}  // namespace tessaloon::cli
