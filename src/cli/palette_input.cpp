/*
 * Reads a palette file for a command and decides which reader it goes to. Contents or a name that
 * point to GIMP send it to the GIMP reader alone; anything else goes to read_palette_file.
 * Failures are printed here, and the status tells an unreadable file from a refused one.
 */
#include "cli/palette_input.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "exchange/exchange_files.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kGimpMagic = "GIMP Palette";
constexpr std::string_view kGimpExtension = ".gpl";

// The view borrows the bytes, so it must not outlive the buffer they are in.
std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool named_gimp(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower case makes ".GPL" match too. The parameter is unsigned because std::tolower is
    // undefined for negative values other than EOF.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == kGimpExtension;
}

// Why the file is taken for GIMP text, in the message that refuses it; empty when it is not.
std::string gimp_reason(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (as_text(bytes).starts_with(kGimpMagic)) return "starts as a GIMP palette";
    if (named_gimp(path)) return "is named as a GIMP palette";
    return {};
}

}  // namespace

std::optional<PaletteInput> read_palette_input(const std::filesystem::path& path, int& status) {
    const auto file = read_input(path, exchange::kLargestPaletteFile);
    if (!file) {
        status = kUsageOrFile;
        return std::nullopt;
    }
    // Set ahead of the checks, so both refusals below return with it; success replaces it at the
    // end.
    status = kDataRefused;
    if (file->longer) {
        print_error("'" + path.string() + "': " + exchange::too_large_text(exchange::ExchangeFile::palette));
        return std::nullopt;
    }
    // This text is both the flag that picks the reader and a part of the error message.
    const std::string gimp = gimp_reason(path, file->bytes);
    const auto colours =
        gimp.empty() ? exchange::read_palette_file(file->bytes) : exchange::read_gimp_palette(as_text(file->bytes));
    if (!colours) {
        print_error("'" + path.string() + "'" + (gimp.empty() ? ": " : " " + gimp + " but is not a valid one: ") +
                    colours.error().message);
        return std::nullopt;
    }
    status = kDone;
    return PaletteInput{*colours,
                        gimp.empty() ? exchange::recognise_palette_file(file->bytes) : exchange::PaletteFormat::gimp};
}

}  // namespace tessaloon::cli
