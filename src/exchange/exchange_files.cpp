/*
 * Reads and writes whole exchange files, turning low-level results into messages for the user.
 * Each kind of file has its own size limit, which is applied while reading and quoted in the
 * refusal. The messages start with a verb, so a caller can put the file's name in front.
 */
#include "exchange/exchange_files.hpp"

#include <cerrno>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"
#include "text/number_text.hpp"

namespace tessaloon::exchange {

namespace {

std::string_view kind_name(ExchangeFile kind) {
    switch (kind) {
    case ExchangeFile::manifest: return "a manifest";
    case ExchangeFile::arrangements: return "an arrangements file";
    case ExchangeFile::palette: return "a palette file";
    case ExchangeFile::tile_sheet: return "a tile sheet";
    }
    // Reached only by a value outside the listed kinds; leaving out a default lets compilers warn
    // when a new kind is not handled.
    return "a file";
}

}  // namespace

std::string too_large_text(ExchangeFile kind) {
    return "is larger than the " + with_thousands(largest_exchange_file(kind)) + " bytes " +
           std::string(kind_name(kind)) + " may have";
}

Result<std::vector<std::uint8_t>> read_exchange_file(const std::filesystem::path& path, ExchangeFile kind) {
    Result<io::FileContents> contents = io::read_file(path, largest_exchange_file(kind));
    if (!contents) {
        const int error = contents.error().system_error;
        // This is the one failure here that keeps its system error, because is_missing recognises
        // an absent file by that number and not by the message.
        if (error == ENOENT) return Failure{Error{.message = "does not exist", .place = {}, .system_error = error}};
        if (error == ENOMEM) return fail(std::string(kNotEnoughMemory));
        return fail("cannot be read: " + contents.error().message);
    }
    // The read succeeded but the file went past the limit, so its bytes are dropped instead of
    // being returned cut short.
    if (contents->longer) return fail(too_large_text(kind));
    return std::move(contents->bytes);
}

bool is_missing(const Error& error) { return error.system_error == ENOENT; }

Status<> write_exchange_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const io::FileWriteResult written = io::replace_file(path, bytes);
    if (written.written()) return {};
    return fail("cannot be written: " + io::write_failure_reason(written));
}

Status<> write_exchange_file(const std::filesystem::path& path, std::string_view text) {
    return write_exchange_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tessaloon::exchange
