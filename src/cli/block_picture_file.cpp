/*
 * Reads a PNG within a size limit and decodes it, giving either the picture with kDone or no
 * picture with the exit status of the step that failed.
 */
#include "cli/block_picture_file.hpp"

#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "exchange/block_picture_png.hpp"
#include "exchange/exchange_files.hpp"

namespace tessaloon::cli {

PictureRead read_block_picture(const std::filesystem::path& path) {
    // Read with the limit of a tile sheet, the other PNG the companion reads.
    const auto file = read_input(path, exchange::kLargestTileSheetFile);
    // read_input has already printed the reason, so only the status is set here; the refusals
    // below print their own.
    if (!file) return {std::nullopt, kUsageOrFile};
    if (file->longer) {
        print_error("'" + path.string() + "': " + exchange::too_large_text(exchange::ExchangeFile::tile_sheet));
        return {std::nullopt, kDataRefused};
    }
    auto decoded = exchange::decode_block_picture(file->bytes);
    if (!decoded) {
        print_error("'" + path.string() + "': " + decoded.error().message);
        return {std::nullopt, kDataRefused};
    }
    return {std::move(*decoded), kDone};
}

}  // namespace tessaloon::cli
