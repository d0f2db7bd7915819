#include "cli/sheet_colours_option.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/palette_file.hpp"

namespace tessaloon::cli {

namespace {

// The largest subpalette a 256-colour palette has.
constexpr std::uint32_t kLargestSubpalette = exchange::kMostPaletteFileColours / workspace::kColoursPerSubpalette - 1;

}  // namespace

SheetColoursChoice sheet_colours_option(std::string_view command, const CommandLine& line) {
    std::uint32_t subpalette = 0;
    if (const auto text = line.value(kSheetSubpaletteOption)) {
        const auto number = parse_number(*text, kLargestSubpalette);
        if (!number) return {std::nullopt, usage_error(command, "--subpalette takes a number 0..15")};
        subpalette = *number;
    }
    const auto palette_name = line.value(kSheetPaletteOption);
    if (!palette_name) {
        if (subpalette != 0) return {std::nullopt, usage_error(command, "--subpalette needs --palette")};
        return {exchange::grey_ramp(), kDone};
    }
    const std::filesystem::path path(*palette_name);
    const auto file = read_input(path, exchange::kLargestPaletteFile);
    if (!file) return {std::nullopt, kUsageOrFile};
    const auto colours = exchange::read_palette_file(file->bytes);
    if (file->result.longer || !colours.read()) {
        print_error("'" + path.string() + "': " +
                    (file->result.longer ? exchange::too_large_text(exchange::ExchangeFile::palette) : colours.problem));
        return {std::nullopt, kDataRefused};
    }
    const std::size_t first = subpalette * workspace::kColoursPerSubpalette;
    if (colours.value.size() < first + workspace::kColoursPerSubpalette) {
        print_error("'" + path.string() + "': holds " + std::to_string(colours.value.size()) + " colours; subpalette " +
                    std::to_string(subpalette) + " needs colours " + std::to_string(first) + ".." +
                    std::to_string(first + workspace::kColoursPerSubpalette - 1));
        return {std::nullopt, kDataRefused};
    }
    exchange::SheetColours sheet;
    std::copy_n(colours.value.begin() + static_cast<std::ptrdiff_t>(first), sheet.colours.size(),
                sheet.colours.begin());
    sheet.name = "subpalette " + std::to_string(subpalette) + " of " + path.filename().string();
    return {std::move(sheet), kDone};
}

}  // namespace tessaloon::cli
